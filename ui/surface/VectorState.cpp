#include "ui/surface/VectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace zoridozo {

namespace {

__attribute__((target("avx"))) void ZeroUpperAvx() noexcept {
  _mm256_zeroupper();
}

}  // namespace

void ClearUpperVectorState() noexcept {
  // The compiler's CPU test also asks whether the system saves the ymm
  // registers, so AVX is only used where it can run.
  static const bool has_avx = __builtin_cpu_supports("avx") != 0;
  if (has_avx) ZeroUpperAvx();
}

}  // namespace zoridozo

#else

namespace zoridozo {

void ClearUpperVectorState() noexcept {}

}  // namespace zoridozo

#endif
