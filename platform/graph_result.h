// The result codes of GraphResult, apart from bgi.h so that the rasteriser
// below the graphics interface records its refusals in them.
#pragma once

namespace bgi {

constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grError = -11;

}  // namespace bgi
