#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <utility>

#include "ravok/core/memory.h"

namespace ravok {

/// An ordered map that only grows. Wide nodes keep a look-up to a few cache-friendly steps.
/// Inserting moves entries, so it ends the life of every pointer that `find` gave.
template <class Key, class Value, class Less = std::less<Key>>
class BTree {
public:
    size_t size() const { return size_; }

    const Value* find(const Key& key) const {
        for (const Node* node = root_.get(); node;) {
            const size_t i = node->lowerBound(key);
            if (i < node->count && !Less{}(key, node->entries[i].key)) {
                return &node->entries[i].value;
            }
            node = node->children[i].get();
        }
        return nullptr;
    }

    Value* find(const Key& key) { return const_cast<Value*>(std::as_const(*this).find(key)); }

    /// False, and nothing changes, when the key is already there.
    bool insert(const Key& key, Value value) {
        if (find(key)) return false;
        makeRoomInRoot();
        // Full nodes are split on the way down, so there is always room for a key that moves up.
        Node* node = root_.get();
        while (!node->isLeaf()) {
            size_t i = node->lowerBound(key);
            if (node->children[i]->isFull()) {
                node->splitChild(i);
                if (Less{}(node->entries[i].key, key)) ++i;
            }
            node = node->children[i].get();
        }
        node->insertAt(node->lowerBound(key), {key, std::move(value)}, nullptr);
        ++size_;
        return true;
    }

    /// Frees every node, with its keys and values.
    void reclaimMemory() {
        root_.reset();
        size_ = 0;
    }

private:
    static constexpr size_t kMinDegree = 16;
    static constexpr size_t kMaxKeys = 2 * kMinDegree - 1;

    struct Entry {
        Key key;
        Value value;
    };

    struct Node {
        size_t count = 0;
        std::array<Entry, kMaxKeys> entries{};
        std::array<Owned<Node>, kMaxKeys + 1> children;  // all null in a leaf

        bool isLeaf() const { return !children[0]; }
        bool isFull() const { return count == kMaxKeys; }

        size_t lowerBound(const Key& key) const {
            const auto before = [&key](const Entry& entry) { return Less{}(entry.key, key); };
            return std::partition_point(entries.begin(), entries.begin() + count, before) -
                   entries.begin();
        }

        void insertAt(size_t position, Entry entry, Owned<Node> rightChild) {
            for (size_t i = count++; i > position; --i) {
                entries[i] = std::move(entries[i - 1]);
                children[i + 1] = std::move(children[i]);
            }
            entries[position] = std::move(entry);
            children[position + 1] = std::move(rightChild);
        }

        /// The child keeps its lower half, its middle key moves up here, and a new sibling takes
        /// the upper half.
        void splitChild(size_t position) {
            Node& child = *children[position];
            Owned<Node> sibling = mallocNew<Node>();
            std::move(child.entries.begin() + kMinDegree, child.entries.end(),
                      sibling->entries.begin());
            std::move(child.children.begin() + kMinDegree, child.children.end(),
                      sibling->children.begin());
            child.count = sibling->count = kMinDegree - 1;
            insertAt(position, std::move(child.entries[kMinDegree - 1]), std::move(sibling));
        }
    };

    void makeRoomInRoot() {
        if (root_ && !root_->isFull()) return;
        Owned<Node> oldRoot = std::exchange(root_, mallocNew<Node>());
        if (!oldRoot) return;
        root_->children[0] = std::move(oldRoot);
        root_->splitChild(0);
    }

    Owned<Node> root_;
    size_t size_ = 0;
};

}  // namespace ravok
