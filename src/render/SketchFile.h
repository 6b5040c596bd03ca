#pragma once
// Sketch pictures written to files: SVG through Qt's SVG generator, PNG through a QImage.

#include <string>

class QPainter;

#include "model/Construction.h"
#include "model/Sizing.h"

namespace ftf {

/// Draws the position fitted into the painter's rectangle (0, 0, width, height) on a white
/// ground, as the files and the screen show it. Drawing errors propagate.
void PaintSketch(QPainter& painter, const TftfConstruction& position, int width, int height, const TSizeFlags& flags);

/// True for a file name WriteSketchFile can write: ".svg" or ".png" in any case.
bool IsSketchFileName(const std::string& path);

/// Draws the position over the whole picture on a white ground and writes it through the safe
/// write (WriteFileSafely); the file name's extension (".svg" or ".png", any case) picks the
/// format. Raises FtfError when the format is unknown, the size is not positive or the file cannot
/// be written.
void WriteSketchFile(const TftfConstruction& position, const std::string& path, int width,
                     int height, const TSizeFlags& flags);

}  // namespace ftf
