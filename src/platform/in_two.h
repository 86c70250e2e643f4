#pragma once
// Work shared by two threads, where the machine has two processors and the work is large
// enough to pay for the second thread. Only for parts that touch nothing in common, or that
// wait for each other themselves.

#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>

namespace zenko::platform {

// here() on this thread while there() runs on a second. False, with neither run, when no
// second thread can be had. What either throws is thrown here once both have ended.
template <class Here, class There>
bool atOnce(Here here, There there) {
  std::exception_ptr failed;
  std::thread other;
  try {
    other = std::thread([&] {
      try {
        there();
      } catch (...) {
        failed = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    return false;
  }
  try {
    here();
  } catch (...) {
    other.join();
    throw;
  }
  other.join();
  if (failed) std::rethrow_exception(failed);
  return true;
}

// work(from, to) over [0, n): [0, cut) on this thread and [cut, n) on a second, cut a multiple
// of `grain` near the middle; all of it here when n is below `alone`, there is one processor
// or no second thread can be had.
template <class Work>
void inTwo(std::size_t n, std::size_t alone, std::size_t grain, Work work) {
  const std::size_t cut = n / 2 / grain * grain;
  if (n < alone || cut == 0 || std::thread::hardware_concurrency() < 2 ||
      !atOnce([&] { work(std::size_t{0}, cut); }, [&] { work(cut, n); }))
    work(std::size_t{0}, n);
}

}  // namespace zenko::platform
