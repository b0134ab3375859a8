// Handing batches of work from one thread to another, in order.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>

namespace rowlink {

// A fixed ring of kSlots batches between one producing thread and one
// consuming thread. The producer fills the free slots in turn and publishes
// each; the consumer takes the published ones in the same order and releases
// each when it is done with it. The two threads meet under a lock once per
// batch, never once per item of a batch.
//
// A slot belongs to one thread at a time: to the producer from NextFree to
// Publish, to the consumer from NextFilled to Release; a released slot and
// the memory it holds are the producer's again. Either side may end the
// exchange: the producer with Finish, handing over the error that ended it
// if any; the consumer with Cancel, after which the producer's waits return
// at once.
template <class Batch, size_t kSlots>
class BatchRing {
 public:
  // Producer: the next free slot, after waiting until there is one; nullptr
  // once the consumer has cancelled.
  Batch* NextFree() {
    std::unique_lock lock(mutex_);
    free_.wait(lock, [this] { return cancelled_ || published_ - released_ < kSlots; });
    return cancelled_ ? nullptr : &slots_[published_ % kSlots];
  }

  // Producer: hands the slot that NextFree gave to the consumer.
  void Publish() {
    {
      std::lock_guard lock(mutex_);
      ++published_;
    }
    filled_.notify_one();
  }

  // Producer: waits until the consumer has released every published slot.
  // False when the consumer has cancelled.
  bool WaitUntilDrained() {
    std::unique_lock lock(mutex_);
    free_.wait(lock, [this] { return cancelled_ || released_ == published_; });
    return !cancelled_;
  }

  // Producer: there will be no more batches; `error`, when given, is what
  // ended them, and the consumer receives it behind the last batch.
  void Finish(std::exception_ptr error = nullptr) {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
      error_ = std::move(error);
    }
    filled_.notify_one();
  }

  // Consumer: the next published slot, after waiting for it; nullptr when
  // the producer has finished and every batch was taken. Throws the
  // producer's error in place of the batch that did not come.
  Batch* NextFilled() {
    std::unique_lock lock(mutex_);
    filled_.wait(lock, [this] { return released_ < published_ || finished_; });
    if (released_ < published_) return &slots_[released_ % kSlots];
    if (error_) std::rethrow_exception(error_);
    return nullptr;
  }

  // Consumer: gives the slot that NextFilled gave back to the producer.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      ++released_;
    }
    free_.notify_one();
  }

  // Consumer: wants no more batches.
  void Cancel() {
    {
      std::lock_guard lock(mutex_);
      cancelled_ = true;
    }
    free_.notify_one();
  }

 private:
  std::array<Batch, kSlots> slots_;
  std::mutex mutex_;
  std::condition_variable free_;    // the producer waits on it
  std::condition_variable filled_;  // the consumer waits on it
  uint64_t published_ = 0;
  uint64_t released_ = 0;
  bool finished_ = false;
  bool cancelled_ = false;
  std::exception_ptr error_;
};

}  // namespace rowlink
