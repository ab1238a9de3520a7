// The coroutine library types under one name: the standard header where the library has it,
// else the experimental one it grew from (older libc++, as the WebAssembly toolchain ships).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
