#include "engine/reading/batch_ring.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace rowlink {
namespace {

struct Numbers {
  std::vector<int> values;
};
using SmallRing = BatchRing<Numbers, 3>;

// Publishes batches 0, 1, 2, ... of `count` until `batches` are out or the
// consumer cancels; then finishes, with an error when `fail`.
void Produce(SmallRing& ring, int batches, bool fail, int* published) {
  for (int b = 0; b < batches; ++b) {
    Numbers* slot = ring.NextFree();
    if (slot == nullptr) return;
    slot->values.assign(100, b);
    ring.Publish();
    ++*published;
  }
  if (fail) {
    ring.Finish(std::make_exception_ptr(std::runtime_error("the disk is gone")));
  } else {
    ring.Finish();
  }
}

TEST(BatchRingTest, HandsEveryBatchOverInOrderThenTheEnd) {
  SmallRing ring;
  int published = 0;
  std::thread producer(Produce, std::ref(ring), 1000, false, &published);
  int expected = 0;
  while (Numbers* batch = ring.NextFilled()) {
    ASSERT_EQ(batch->values, std::vector<int>(100, expected));
    ++expected;
    ring.Release();
  }
  producer.join();
  EXPECT_EQ(expected, 1000);
}

TEST(BatchRingTest, TheProducersErrorComesBehindItsLastBatch) {
  SmallRing ring;
  int published = 0;
  std::thread producer(Produce, std::ref(ring), 5, true, &published);
  int received = 0;
  std::string error = "none";
  try {
    while (ring.NextFilled() != nullptr) {
      ++received;
      ring.Release();
    }
  } catch (const std::runtime_error& e) {
    error = e.what();
  }
  producer.join();
  EXPECT_EQ(received, 5);
  EXPECT_EQ(error, "the disk is gone");
}

TEST(BatchRingTest, ACancelFreesAProducerThatWaits) {
  {
    // The producer comes to wait for a free slot: the consumer releases none.
    SmallRing ring;
    int published = 0;
    std::thread producer(Produce, std::ref(ring), 1000, false, &published);
    ASSERT_NE(ring.NextFilled(), nullptr);
    ring.Cancel();
    producer.join();
    EXPECT_GE(published, 1);
    EXPECT_LE(published, 3);
  }
  {
    // The producer waits for the consumer to be done with every batch.
    SmallRing ring;
    bool drained = true;
    std::thread producer([&] {
      ring.NextFree();
      ring.Publish();
      drained = ring.WaitUntilDrained();
    });
    ASSERT_NE(ring.NextFilled(), nullptr);
    ring.Cancel();
    producer.join();
    EXPECT_FALSE(drained);
  }
}

}  // namespace
}  // namespace rowlink
