/*
 * Gives the EMF code its shared numbers: record types, the fixed sizes and signature of the header
 * and closing record, comment identifiers and the flag for stock objects. The values are part of
 * the file format, so changing one makes written files unreadable elsewhere and existing ones
 * misread. Type numbers run from 1 to 122 with 69, 107 and 117 left undefined, so a range test
 * alone does not prove that a type has a name here.
 */
#pragma once

#include <cstdint>
#include <string>

namespace quenda::emf {

// Record type numbers of Enhanced Metafile records, as GDI writes them.
inline constexpr std::uint32_t EMR_HEADER = 1;
// Types 2 to 8 carry points with 32-bit coordinates. Types 85 to 91 repeat them in the same order
// with 16-bit coordinates, each 83 higher: 4 for a polyline becomes 87.
inline constexpr std::uint32_t EMR_POLYBEZIER = 2;
inline constexpr std::uint32_t EMR_POLYGON = 3;
inline constexpr std::uint32_t EMR_POLYLINE = 4;
inline constexpr std::uint32_t EMR_POLYBEZIERTO = 5;
inline constexpr std::uint32_t EMR_POLYLINETO = 6;
// Holds several figures in one record: a count of points per figure, then the points of all
// figures one after another, so the counts must add up to the number of points.
inline constexpr std::uint32_t EMR_POLYPOLYLINE = 7;
inline constexpr std::uint32_t EMR_POLYPOLYGON = 8;
inline constexpr std::uint32_t EMR_SETWINDOWEXTEX = 9;
inline constexpr std::uint32_t EMR_SETWINDOWORGEX = 10;
inline constexpr std::uint32_t EMR_SETVIEWPORTEXTEX = 11;
inline constexpr std::uint32_t EMR_SETVIEWPORTORGEX = 12;
inline constexpr std::uint32_t EMR_SETBRUSHORGEX = 13;
inline constexpr std::uint32_t EMR_EOF = 14;
inline constexpr std::uint32_t EMR_SETPIXELV = 15;
inline constexpr std::uint32_t EMR_SETMAPPERFLAGS = 16;
inline constexpr std::uint32_t EMR_SETMAPMODE = 17;
inline constexpr std::uint32_t EMR_SETBKMODE = 18;
inline constexpr std::uint32_t EMR_SETPOLYFILLMODE = 19;
inline constexpr std::uint32_t EMR_SETROP2 = 20;
inline constexpr std::uint32_t EMR_SETSTRETCHBLTMODE = 21;
inline constexpr std::uint32_t EMR_SETTEXTALIGN = 22;
inline constexpr std::uint32_t EMR_SETCOLORADJUSTMENT = 23;
inline constexpr std::uint32_t EMR_SETTEXTCOLOR = 24;
inline constexpr std::uint32_t EMR_SETBKCOLOR = 25;
inline constexpr std::uint32_t EMR_OFFSETCLIPRGN = 26;
// Draws nothing and sets the current position. EMR_LINETO, EMR_POLYLINETO, EMR_POLYBEZIERTO and
// EMR_ARCTO start from it, so leaving this record out shifts the next of them.
inline constexpr std::uint32_t EMR_MOVETOEX = 27;
inline constexpr std::uint32_t EMR_SETMETARGN = 28;
inline constexpr std::uint32_t EMR_EXCLUDECLIPRECT = 29;
inline constexpr std::uint32_t EMR_INTERSECTCLIPRECT = 30;
inline constexpr std::uint32_t EMR_SCALEVIEWPORTEXTEX = 31;
inline constexpr std::uint32_t EMR_SCALEWINDOWEXTEX = 32;
inline constexpr std::uint32_t EMR_SAVEDC = 33;
inline constexpr std::uint32_t EMR_RESTOREDC = 34;
inline constexpr std::uint32_t EMR_SETWORLDTRANSFORM = 35;
inline constexpr std::uint32_t EMR_MODIFYWORLDTRANSFORM = 36;
// Takes either an object table slot or a stock object index. The high bit, kStockObjectFlag, tells
// the two apart, so 0x80000000 is stock object 0 while 1 is the first slot a file can fill, slot 0
// being reserved.
inline constexpr std::uint32_t EMR_SELECTOBJECT = 37;
inline constexpr std::uint32_t EMR_CREATEPEN = 38;
inline constexpr std::uint32_t EMR_CREATEBRUSHINDIRECT = 39;
inline constexpr std::uint32_t EMR_DELETEOBJECT = 40;
inline constexpr std::uint32_t EMR_ANGLEARC = 41;
inline constexpr std::uint32_t EMR_ELLIPSE = 42;
inline constexpr std::uint32_t EMR_RECTANGLE = 43;
inline constexpr std::uint32_t EMR_ROUNDRECT = 44;
inline constexpr std::uint32_t EMR_ARC = 45;
inline constexpr std::uint32_t EMR_CHORD = 46;
inline constexpr std::uint32_t EMR_PIE = 47;
inline constexpr std::uint32_t EMR_SELECTPALETTE = 48;
inline constexpr std::uint32_t EMR_CREATEPALETTE = 49;
inline constexpr std::uint32_t EMR_SETPALETTEENTRIES = 50;
inline constexpr std::uint32_t EMR_RESIZEPALETTE = 51;
inline constexpr std::uint32_t EMR_REALIZEPALETTE = 52;
inline constexpr std::uint32_t EMR_EXTFLOODFILL = 53;
inline constexpr std::uint32_t EMR_LINETO = 54;
inline constexpr std::uint32_t EMR_ARCTO = 55;
inline constexpr std::uint32_t EMR_POLYDRAW = 56;
inline constexpr std::uint32_t EMR_SETARCDIRECTION = 57;
inline constexpr std::uint32_t EMR_SETMITERLIMIT = 58;
// Between this and EMR_ENDPATH, drawing records add to the path instead of painting; the fill,
// stroke and clip records then consume the finished path, so their order matters.
inline constexpr std::uint32_t EMR_BEGINPATH = 59;
inline constexpr std::uint32_t EMR_ENDPATH = 60;
inline constexpr std::uint32_t EMR_CLOSEFIGURE = 61;
inline constexpr std::uint32_t EMR_FILLPATH = 62;
inline constexpr std::uint32_t EMR_STROKEANDFILLPATH = 63;
inline constexpr std::uint32_t EMR_STROKEPATH = 64;
inline constexpr std::uint32_t EMR_FLATTENPATH = 65;
inline constexpr std::uint32_t EMR_WIDENPATH = 66;
inline constexpr std::uint32_t EMR_SELECTCLIPPATH = 67;
inline constexpr std::uint32_t EMR_ABORTPATH = 68;
// Carries arbitrary data that a player may skip; the first word of the payload can identify its
// owner, as with kCommentEmfPlus and kCommentGdic.
inline constexpr std::uint32_t EMR_COMMENT = 70;
inline constexpr std::uint32_t EMR_FILLRGN = 71;
inline constexpr std::uint32_t EMR_FRAMERGN = 72;
inline constexpr std::uint32_t EMR_INVERTRGN = 73;
inline constexpr std::uint32_t EMR_PAINTRGN = 74;
inline constexpr std::uint32_t EMR_EXTSELECTCLIPRGN = 75;
inline constexpr std::uint32_t EMR_BITBLT = 76;
inline constexpr std::uint32_t EMR_STRETCHBLT = 77;
inline constexpr std::uint32_t EMR_MASKBLT = 78;
inline constexpr std::uint32_t EMR_PLGBLT = 79;
inline constexpr std::uint32_t EMR_SETDIBITSTODEVICE = 80;
inline constexpr std::uint32_t EMR_STRETCHDIBITS = 81;
inline constexpr std::uint32_t EMR_EXTCREATEFONTINDIRECTW = 82;
inline constexpr std::uint32_t EMR_EXTTEXTOUTA = 83;
inline constexpr std::uint32_t EMR_EXTTEXTOUTW = 84;
inline constexpr std::uint32_t EMR_POLYBEZIER16 = 85;
inline constexpr std::uint32_t EMR_POLYGON16 = 86;
inline constexpr std::uint32_t EMR_POLYLINE16 = 87;
inline constexpr std::uint32_t EMR_POLYBEZIERTO16 = 88;
inline constexpr std::uint32_t EMR_POLYLINETO16 = 89;
inline constexpr std::uint32_t EMR_POLYPOLYLINE16 = 90;
inline constexpr std::uint32_t EMR_POLYPOLYGON16 = 91;
// The offset of 83 holds up to EMR_POLYPOLYGON16 only: EMR_POLYDRAW is 56, yet its 16-bit form is
// 92, not 139.
inline constexpr std::uint32_t EMR_POLYDRAW16 = 92;
inline constexpr std::uint32_t EMR_CREATEMONOBRUSH = 93;
inline constexpr std::uint32_t EMR_CREATEDIBPATTERNBRUSHPT = 94;
inline constexpr std::uint32_t EMR_EXTCREATEPEN = 95;
inline constexpr std::uint32_t EMR_POLYTEXTOUTA = 96;
inline constexpr std::uint32_t EMR_POLYTEXTOUTW = 97;
inline constexpr std::uint32_t EMR_SETICMMODE = 98;
inline constexpr std::uint32_t EMR_CREATECOLORSPACE = 99;
inline constexpr std::uint32_t EMR_SETCOLORSPACE = 100;
inline constexpr std::uint32_t EMR_DELETECOLORSPACE = 101;
inline constexpr std::uint32_t EMR_GLSRECORD = 102;
inline constexpr std::uint32_t EMR_GLSBOUNDEDRECORD = 103;
inline constexpr std::uint32_t EMR_PIXELFORMAT = 104;
inline constexpr std::uint32_t EMR_DRAWESCAPE = 105;
inline constexpr std::uint32_t EMR_EXTESCAPE = 106;
inline constexpr std::uint32_t EMR_SMALLTEXTOUT = 108;
inline constexpr std::uint32_t EMR_FORCEUFIMAPPING = 109;
inline constexpr std::uint32_t EMR_NAMEDESCAPE = 110;
inline constexpr std::uint32_t EMR_COLORCORRECTPALETTE = 111;
inline constexpr std::uint32_t EMR_SETICMPROFILEA = 112;
inline constexpr std::uint32_t EMR_SETICMPROFILEW = 113;
inline constexpr std::uint32_t EMR_ALPHABLEND = 114;
inline constexpr std::uint32_t EMR_SETLAYOUT = 115;
inline constexpr std::uint32_t EMR_TRANSPARENTBLT = 116;
inline constexpr std::uint32_t EMR_GRADIENTFILL = 118;
inline constexpr std::uint32_t EMR_SETLINKEDUFIS = 119;
inline constexpr std::uint32_t EMR_SETTEXTJUSTIFICATION = 120;
inline constexpr std::uint32_t EMR_COLORMATCHTOTARGETW = 121;
inline constexpr std::uint32_t EMR_CREATECOLORSPACEW = 122;

// Fixed layout of the header record: the base part, then the two extensions of later GDI
// versions (pixel format, then the reference device in micrometres).
inline constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF" read little-endian
inline constexpr std::uint32_t kEmfVersion = 0x00010000;
// The shortest header; it includes the 8-byte type and size prefix. TMetafile reads this much
// first, which is enough to reach the signature at byte 40 and the total size at byte 48.
inline constexpr std::uint32_t kHeaderBaseSize = 88;
// The base 88 bytes plus three 32-bit fields for the pixel format.
inline constexpr std::uint32_t kHeaderExtension1Size = 100;
// Another 8 bytes, two 32-bit sizes in micrometres, after the first 100.
inline constexpr std::uint32_t kHeaderExtension2Size = 108;
// Type and size, 4 bytes each. The size counts these 8 bytes too, so a record with no contents has
// size 8.
inline constexpr std::uint32_t kRecordPrefixSize = 8;
// The prefix and three 32-bit words: 8 + 12 = 20. This holds for an EOF record without palette
// entries; with them it is longer.
inline constexpr std::uint32_t kEofRecordSize = 20;

// The first word of an EMR_COMMENT payload that carries EMF+ records; players that do not draw
// EMF+ draw the EMF records that follow, which GDI+ always writes as a fallback.
inline constexpr std::uint32_t kCommentEmfPlus = 0x2B464D45;  // "EMF+"
inline constexpr std::uint32_t kCommentGdic = 0x43494447;     // "GDIC"

// Stock objects are selected by these indices with the high bit set.
inline constexpr std::uint32_t kStockObjectFlag = 0x80000000;

// The name GDI uses for a record type ("EMR_POLYLINE16"), or "EMR_<number>" for unknown ones.
std::string RecordName(std::uint32_t type);

// True for the types this library knows the layout of (whether or not the player draws them).
bool IsKnownRecord(std::uint32_t type);

}  // namespace quenda::emf
