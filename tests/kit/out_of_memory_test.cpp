// Whatever allocation fails inside a fetch, the call ends with nullptr and says so; no exception
// leaves the kit. This binary counts allocations through its own operator new. (The load is left
// out: the TOML parser ends the program on an allocation that fails inside it.)

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "kit/kit.h"
#include "tests/kit/test_record.h"

#if defined(__SANITIZE_ADDRESS__)
#define KIT_TEST_OWN_ALLOCATOR 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIT_TEST_OWN_ALLOCATOR 0
#endif
#endif
#ifndef KIT_TEST_OWN_ALLOCATOR
#define KIT_TEST_OWN_ALLOCATOR 1
#endif

namespace {

// How many allocations may still succeed; negative for no limit.
long allocations_left = -1;

}  // namespace

#if KIT_TEST_OWN_ALLOCATOR
void* operator new(std::size_t size) {
  if (allocations_left == 0) throw std::bad_alloc();
  if (allocations_left > 0) --allocations_left;
  if (void* block = std::malloc(size > 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
#endif

namespace {

using kit_test::KitFixture;

// Runs the call with the n-th allocation failing, for n = 0, 1, 2 ... until it needs no more
// than that; each failing run must give nullptr and say "out of memory".
void fails_cleanly_at_every_allocation(const char* what, const std::function<void*()>& call,
                                       const std::function<void(void*)>& release) {
  for (long n = 0; n < 100000; ++n) {
    allocations_left = n;
    void* result = call();
    const long left = allocations_left;
    allocations_left = -1;
    if (left > 0 || (result != nullptr && left == 0)) {
      // It ran through without meeting the failing allocation.
      ASSERT_NE(result, nullptr) << what << ": " << kit::last_error();
      release(result);
      EXPECT_GT(n, 0) << what << " allocated nothing: the test proves nothing";
      return;
    }
    EXPECT_EQ(result, nullptr) << what << " with allocation " << n << " failing";
    EXPECT_NE(kit::last_error().find("out of memory"), std::string::npos)
        << what << " with allocation " << n << " failing: " << kit::last_error();
    release(result);
  }
  ADD_FAILURE() << what << " never got through";
}

TEST(OutOfMemory, NoFetchThrowsWhicheverAllocationFails) {
#if !KIT_TEST_OWN_ALLOCATOR
  GTEST_SKIP() << "the sanitizer keeps operator new";
#endif
  KitFixture kit_up;
  ASSERT_NE(kit_up.library, nullptr) << kit::last_error();
  kit::FormBinding forms[] = {
      {"edit_record", kit_up.area(), kit_test::kFunctions, kit_up.text},
      {nullptr, {nullptr, nullptr}, nullptr, nullptr},
  };

  fails_cleanly_at_every_allocation(
      "dl_fmget",
      [&]() -> void* {
        return kit::dl_fmget("edit_record", kit_up.area(), kit_test::kFunctions, kit_up.text,
                             kit_up.library);
      },
      [](void* form) { kit::fm_free(static_cast<kit::Form*>(form)); });
  fails_cleanly_at_every_allocation(
      "dl_mnget",
      [&]() -> void* {
        return kit::dl_mnget("main", 1, kit_test::kFunctions, forms, kit_up.library);
      },
      [](void* menu) { kit::fm_free(static_cast<kit::Menu*>(menu)); });
  fails_cleanly_at_every_allocation(
      "dl_wnget",
      [&]() -> void* { return kit::dl_wnget("version", kit_test::kFunctions, kit_up.library); },
      [](void* window) { kit::wn_free(static_cast<kit::Window*>(window)); });
}

}  // namespace
