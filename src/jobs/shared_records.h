#pragma once
// A table's records in blocks shared between copies: a copy of a table of 100 000 records
// copies a hundred pointers, and a change copies only the block it falls in. The editor keeps
// the tables as last stored and each command works on a copy, so this is what a store costs.

#include <cstddef>
#include <memory>
#include <vector>

namespace zenko::jobs {

template <class Record>
class SharedRecords {
 public:
  static constexpr std::size_t kBlock = 1024;

  SharedRecords() = default;
  explicit SharedRecords(std::size_t n) { resize(n); }

  std::size_t size() const { return size_; }
  void reserve(std::size_t) {}  // blocks come whole
  const Record& operator[](std::size_t i) const { return (*blocks_[i / kBlock])[i % kBlock]; }
  // A record about to change: its block is copied first if another table shares it.
  Record& operator[](std::size_t i) { return own(i / kBlock)[i % kBlock]; }
  // True when record i of both lies in one block they share: the same records, unread.
  bool sharesBlockWith(const SharedRecords& o, std::size_t i) const {
    const std::size_t b = i / kBlock;
    return b < blocks_.size() && b < o.blocks_.size() && blocks_[b] == o.blocks_[b];
  }
  Record& emplace_back() {
    resize(size_ + 1);
    return (*this)[size_ - 1];
  }
  // As a vector's: the records past a shrink are gone, and a growth brings empty ones.
  void resize(std::size_t n) {
    const std::size_t had = blocks_.size(), kept = (n + kBlock - 1) / kBlock;
    // A block that stays keeps empty records past the size, for a growth to find.
    for (std::size_t i = n; i < size_ && i < kept * kBlock; ++i) (*this)[i] = Record();
    blocks_.resize(kept);
    for (std::size_t b = had; b < kept; ++b) blocks_[b] = std::make_shared<Block>(kBlock);
    size_ = n;
  }

 private:
  using Block = std::vector<Record>;  // kBlock records; those past the size stay empty
  Block& own(std::size_t b) {
    auto& p = blocks_[b];
    if (p.use_count() > 1) p = std::make_shared<Block>(*p);
    return *p;
  }
  std::vector<std::shared_ptr<Block>> blocks_;
  std::size_t size_ = 0;
};

}  // namespace zenko::jobs
