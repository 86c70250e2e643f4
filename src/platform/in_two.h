#pragma once
// Work over a range shared by two threads, where the machine has two processors and the range
// is large enough to pay for the second thread. Only for work whose parts touch nothing in
// common.

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>

namespace zenko::platform {

// work(from, to) over [0, n): [0, cut) on this thread and [cut, n) on a second, cut a multiple
// of `grain` near the middle; all of it here when n is below `alone`, there is one processor
// or no second thread can be had. What either part throws is thrown here once both ended.
template <class Work>
void inTwo(std::size_t n, std::size_t alone, std::size_t grain, Work work) {
  const std::size_t cut = n / 2 / grain * grain;
  if (n < alone || cut == 0 || std::thread::hardware_concurrency() < 2) {
    work(std::size_t{0}, n);
    return;
  }
  std::exception_ptr failed;
  std::thread other;
  try {
    other = std::thread([&] {
      try {
        work(cut, n);
      } catch (...) {
        failed = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    work(std::size_t{0}, n);
    return;
  }
  try {
    work(std::size_t{0}, cut);
  } catch (...) {
    other.join();
    throw;
  }
  other.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace zenko::platform
