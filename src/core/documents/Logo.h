// The program's logo for the documents: a figure of filled rectangles in a box of
// 440 x 188 units (a "Z" of stair steps beside swimming lanes), and that figure as a small
// black-and-white Windows metafile for the RTF documents.
#pragma once
#include <QByteArray>
#include <QList>

namespace zr {

struct LogoRechteck {
    int links;
    int oben;
    int rechts; // exclusive
    int unten;  // exclusive
};

constexpr int LogoBreite = 440;
constexpr int LogoHoehe = 188;

// The seventeen rectangles, in box units from the top-left corner.
const QList<LogoRechteck>& LogoFigur();

// The figure as a Windows metafile without placeable header (mapping mode anisotropic:
// window origin 0,0 and extent 440 x 188), drawn with a black brush and no pen.
const QByteArray& LogoMetafile();

// 32 lowercase hex digits identifying the picture: the MD5 of the metafile bytes.
const QByteArray& LogoKennung();

} // namespace zr
