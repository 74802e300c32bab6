#include "support/test_client.h"

#include <utility>

namespace support {

std::ostream& operator<<(std::ostream& out, const Edit& edit) {
    switch (edit.kind) {
        case Edit::begin: return out << "begin " << edit.index;
        case Edit::automate: return out << "automate " << edit.index << " to " << edit.normalized;
        case Edit::end: return out << "end " << edit.index;
    }
    return out;
}

std::vector<Edit> RecordingHost::takeEdits() {
    const std::lock_guard lock(mutex_);
    return std::exchange(edits_, {});
}

std::vector<ravok::GUISize> RecordingHost::takeResizeRequests() {
    const std::lock_guard lock(mutex_);
    return std::exchange(resizeRequests_, {});
}

bool RecordingHost::requestResize(int width, int height) {
    const std::lock_guard lock(mutex_);
    resizeRequests_.push_back({width, height});
    return acceptsResize;
}

void RecordingHost::record(Edit edit) {
    const std::lock_guard lock(mutex_);
    edits_.push_back(edit);
}

TestClient::TestClient(Parameters parameters) : parameters_(std::move(parameters)) {
    setHostCommand(host);
}

ravok::Vec<ravok::LegalIO> TestClient::buildLegalIO() {
    ravok::Vec<ravok::LegalIO> legal;
    legal.pushBack({2, 2});
    return legal;
}

}  // namespace support
