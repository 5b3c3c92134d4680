#pragma once

namespace zoridozo {

// Puts the CPU's vector registers back into the state plain SSE code runs
// fastest in. On x86-64 CPUs with AVX this is a vzeroupper: Qt's AVX2 routines
// (QImage::fill among them) return with the upper halves of the ymm registers
// in use, and until they are cleared every SSE instruction that follows pays
// for merging with them. The CPU is asked at run time, so the program needs no
// AVX; on other CPUs, architectures and compilers it does nothing. Never
// throws.
void ClearUpperVectorState() noexcept;

}  // namespace zoridozo
