// Which vector registers the drawing's kernels use (lane_rows.h,
// cover_words.h): the widest this processor has of those they are built
// for, chosen once at start-up; the baseline before then.
#pragma once

namespace gdi {

enum class VectorWay {
  baseline,  // SSE2 on x86, the compiler's own elsewhere
  avx2,      // with BMI2
};

VectorWay ChosenVectorWay();

}  // namespace gdi
