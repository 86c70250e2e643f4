#pragma once
// A table's records in blocks shared between copies: a copy of a table of 100 000 records
// copies a hundred pointers, and a change copies only the block it falls in. The editor keeps
// the tables as last stored and each command works on a copy, so this is what a store costs.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/in_two.h"

namespace zenko::jobs {

template <class Record>
class SharedRecords {
 public:
  static constexpr std::size_t kBlock = 1024;

  SharedRecords() = default;
  explicit SharedRecords(std::size_t n) { resize(n); }

  std::size_t size() const { return size_; }
  void reserve(std::size_t) {}  // blocks come whole
  const Record& operator[](std::size_t i) const { return blocks_[i / kBlock]->records[i % kBlock]; }
  // A record about to change: its block is copied first if another table shares it.
  Record& operator[](std::size_t i) { return own(i / kBlock).records[i % kBlock]; }
  // True when record i of both lies in one block they share: the same records, unread.
  bool sharesBlockWith(const SharedRecords& o, std::size_t i) const {
    const std::size_t b = i / kBlock;
    return b < blocks_.size() && b < o.blocks_.size() && blocks_[b] == o.blocks_[b];
  }
  // True when record k opens a block that both share and whose records all lie within the
  // first n: a comparison of records 1 to n may pass over the whole block.
  bool sharesBlockFrom(const SharedRecords& o, std::size_t k, std::size_t n) const {
    return k % kBlock == 0 && k + kBlock - 1 <= n && sharesBlockWith(o, k);
  }
  // What `digest` makes of block b's records (record 0 left out: tables number from 1), kept
  // with the block until a record of it may change. Every caller passes the same digest.
  template <class Digest>
  std::uint64_t blockDigest(std::size_t b, Digest digest) const {
    const Block& k = *blocks_[b];
    std::uint64_t d = k.digest.load(std::memory_order_relaxed);
    if (d == 0) {
      const std::size_t first = b == 0 ? 1 : 0;
      d = digest(k.records.data() + first, kBlock - first);
      k.digest.store(d, std::memory_order_relaxed);
    }
    return d;
  }
  // What `write` makes of block b's records (record 0 left out) as the job file's lines, kept
  // with the block likewise; null when `write` cannot (it gives nullopt).
  template <class Write>
  std::shared_ptr<const std::string> blockText(std::size_t b, Write write) const {
    const Block& k = *blocks_[b];
    auto text = k.text.load();
    if (!text) {
      const std::size_t first = b == 0 ? 1 : 0;
      std::optional<std::string> made = write(k.records.data() + first, kBlock - first);
      if (!made) return nullptr;
      text = std::make_shared<const std::string>(std::move(*made));
      k.text.store(text);
    }
    return text;
  }
  // Whether block b's text or digest is kept, so that blockText or blockDigest gives it
  // without working it out.
  bool blockTextKept(std::size_t b) const { return blocks_[b]->text.load() != nullptr; }
  bool blockDigestKept(std::size_t b) const {
    return blocks_[b]->digest.load(std::memory_order_relaxed) != 0;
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
    for (std::size_t b = had; b < kept; ++b) blocks_[b] = std::make_shared<Block>();
    size_ = n;
  }

 private:
  struct Block {
    Block() : records(kBlock) {}
    Block(const Block& o) : records(o.records) {}
    std::vector<Record> records;                   // kBlock of them; those past the size stay empty
    mutable std::atomic<std::uint64_t> digest{0};  // 0: not worked out
    mutable std::atomic<std::shared_ptr<const std::string>> text;
  };
  Block& own(std::size_t b) {
    auto& p = blocks_[b];
    if (p.use_count() > 1) p = std::make_shared<Block>(*p);
    p->digest.store(0, std::memory_order_relaxed);
    p->text.store(nullptr);
    return *p;
  }
  std::vector<std::shared_ptr<Block>> blocks_;
  std::size_t size_ = 0;
};

// make(b) for each block b below `blocks` that kept(b) finds missing, by two threads where
// many are (a command that changed every record): a block's text or digest depends on that
// block alone and is kept with it, so a reading after this one finds it made.
template <class Kept, class Make>
void makeMissingBlocks(std::size_t blocks, Kept kept, Make make) {
  std::vector<std::size_t> missing;
  for (std::size_t b = 0; b < blocks; ++b)
    if (!kept(b)) missing.push_back(b);
  constexpr std::size_t kBlocksByOne = 8;
  platform::inTwo(missing.size(), kBlocksByOne, 1, [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) make(missing[i]);
  });
}

}  // namespace zenko::jobs
