// Picture memory: 32-bit pictures in memory mapped for them, asked for in huge pages.
#pragma once

#include <QImage>
#include <QSize>

namespace TolvekPlatform {

// A QImage::Format_RGB32 picture of the size in memory of its own, all zero bytes (fill it before
// showing it). Window-sized pictures are megabytes written at once, and on some machines the
// first touch of each small page costs more than the writing: the memory is asked for in huge
// pages where the system gives them on request.
QImage NewRgb32Picture(const QSize& size);

}  // namespace TolvekPlatform
