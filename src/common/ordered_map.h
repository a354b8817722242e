// A map from text keys to records that keeps the order of the file: records in a vector, in file order,
// and a hash index for constant-time look-ups. Several results of the game depend on that order
// (first match, ties, the order of lines and columns), so every walk goes through the vector.
#pragma once

#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

namespace korvane {

template <typename T>
class OrderedMap {
public:
    // Inserts at the end, or replaces the value of an existing key in place (last value wins, first
    // position kept), as a JSON reader that keeps key order does.
    T& insert(const QString& key, T value) {
        touch();
        auto it = index_.constFind(key);
        if (it != index_.constEnd()) {
            values_[*it] = std::move(value);
            return values_[*it];
        }
        index_.insert(key, static_cast<int>(values_.size()));
        keys_.push_back(key);
        values_.push_back(std::move(value));
        return values_.back();
    }

    const T* find(const QString& key) const {
        auto it = index_.constFind(key);
        return it == index_.constEnd() ? nullptr : &values_[*it];
    }
    bool contains(const QString& key) const { return index_.contains(key); }
    // Position of the key in file order, or -1.
    int position(const QString& key) const { return index_.value(key, -1); }

    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    const std::vector<QString>& keys() const { return keys_; }
    const std::vector<T>& values() const { return values_; }
    const QString& key_at(std::size_t i) const { return keys_[i]; }
    const T& at(std::size_t i) const { return values_[i]; }

    void clear() {
        touch();
        values_.clear();
        keys_.clear();
        index_.clear();
    }

    // Changes at every insert and clear and tells apart any two states of any two maps of one type, so
    // that what was worked out from the map can see it is out of date. What is written through the
    // reference insert returns belongs to that insert.
    std::uint64_t stamp() const { return stamp_; }

private:
    void touch() {
        static std::atomic<std::uint64_t> last {0};
        stamp_ = ++last;
    }

    std::uint64_t stamp_ = 0;
    std::vector<T> values_;
    std::vector<QString> keys_;
    QHash<QString, int> index_;
};

}  // namespace korvane
