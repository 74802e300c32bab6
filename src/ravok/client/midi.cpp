#include "ravok/client/midi.h"

#include <algorithm>

namespace ravok {

void MidiQueue::reset() {
    heap_.clear();
    framesElapsed_ = 0;
    insertionCount_ = 0;
}

void MidiQueue::enqueue(MidiMessage message) {
    heap_.pushBack({framesElapsed_ + message.offset, insertionCount_++, message.bytes});
    std::push_heap(heap_.begin(), heap_.end(), comesAfter);
}

void MidiQueue::drain(int frames, int firstOffset, Vec<MidiMessage>& due) {
    while (!heap_.empty() && heap_[0].frame < framesElapsed_ + frames) {
        const Entry& next = heap_[0];
        due.pushBack({firstOffset + static_cast<int32_t>(next.frame - framesElapsed_), next.bytes});
        std::pop_heap(heap_.begin(), heap_.end(), comesAfter);
        heap_.popBack();
    }
    framesElapsed_ += frames;
}

bool MidiQueue::comesAfter(const Entry& a, const Entry& b) {
    return a.frame != b.frame ? a.frame > b.frame : a.order > b.order;
}

}  // namespace ravok
