/*
 * Checks loading and saving of the model grid file, which is a 10-byte decimal length followed by
 * a zlib stream of little-endian single-precision values, five planes with the column running
 * fastest. A numbered payload is packed in memory, written to a temporary folder and loaded, so a
 * wrong offset shows as a wrong number. Damaged variants must end the program with one message and
 * leave the grid as it was. The shipped file is compared with coordinates computed here from the
 * projection formulas.
 */
#include "datastore/Compression.h"
#include "datastore/Constants.h"
#include "datastore/ModelGrid.h"
#include "datastore/ModelGridFile.h"
#include "platform/ProgramEnd.h"
#include "platform/ScriptedDialogs.h"
#include "support/TempProgramDir.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>

using namespace kelvara;
using kelvara::test::TempProgramDir;

namespace {

// A payload whose every value tells where it was written: plane p, row r, column c holds
// p * 1e6 + r * 1000 + c.
QByteArray NumberedPayload() {
  QByteArray payload(ModelGridPayloadBytes, Qt::Uninitialized);
  qsizetype at = 0;
  for (int p = 1; p <= 5; ++p)
    for (int r = 1; r <= GridRows; ++r)
      for (int c = 1; c <= GridCols; ++c) {
        // The largest value, 5225301, lies below 2^24, so a float holds every one of these whole
        // numbers exactly and the tests can compare with ==.
        const float value = float(p * 1000000 + r * 1000 + c);
        std::uint32_t u;
        // The bits are copied and then shifted out low byte first, whatever the host's byte order.
        // The first value, 1001001, has the bits 0x49746290 and is stored as 90 62 74 49.
        std::memcpy(&u, &value, 4);
        for (int b = 0; b < 4; ++b)
          payload[at++] = char((u >> (8 * b)) & 0xFF);
      }
  return payload;
}

// The payload is taken by value because compression replaces it in place. The size field is put in
// front as given, so a caller can make it disagree with the data.
QByteArray FileOf(QByteArray payload, const QByteArray &sizeField) {
  ZlibCodec codec(ModelGridCompressionLevel);
  EXPECT_EQ(codec.CompressString(payload), 0);
  return sizeField + payload;
}

TEST(ModelGridFile, ValuesLandAtTheirByteOffsets) {
  TempProgramDir dir;
  const QByteArray payload = NumberedPayload();
  dir.Write(QStringLiteral("RUC20.bin"), FileOf(payload, "   1354500"));
  ModelGrid grid;
  ScriptedDialogs dialogs;
  LoadModelGrid(grid, dir.Path(), dialogs);
  EXPECT_TRUE(dialogs.History().empty());

  const auto at = [&](qsizetype byte) {
    float v;
    std::memcpy(&v, payload.constData() + byte, 4);
    return v;
  };
  EXPECT_EQ(grid.GridPoints(1, 1, 1), at(0));
  // One row further is 301 columns of 4 bytes, 1204 bytes on. One plane further is 301 * 225 =
  // 67725 values.
  EXPECT_EQ(grid.GridPoints(1, 2, 1), at(4 * 301));
  EXPECT_EQ(grid.GridPoints(1, 1, 2), at(4 * 67725));
  EXPECT_EQ(grid.GridPoints(1, 2, 1), 1002001.0f);
  EXPECT_EQ(grid.GridPoints(301, 225, 5), 5225301.0f);
  EXPECT_EQ(grid.GridPoints(17, 99, 3), 3099017.0f);

  // A left-aligned size field is read too, and what is written reads back the same.
  dir.Write(QStringLiteral("left.bin"), FileOf(payload, "1354500   "));
  ModelGrid left;
  EXPECT_EQ(ReadModelGridFile(dir.File(QStringLiteral("left.bin")), left), std::nullopt);
  EXPECT_EQ(left.points, grid.points);
  ASSERT_EQ(WriteModelGridFile(dir.File(QStringLiteral("again.bin")), grid), std::nullopt);
  const QByteArray written = dir.Read(QStringLiteral("again.bin"));
  EXPECT_EQ(written.left(10), QByteArray("   1354500"));
  // Any zlib reads the written stream.
  QByteArray unpacked(ModelGridPayloadBytes + 1, '\0');
  // Holds the buffer's capacity going in and the unpacked length coming out. The spare byte lets a
  // stream one byte too long show up in the comparison below.
  uLongf unpackedLength = uLongf(unpacked.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(unpacked.data()), &unpackedLength,
                       reinterpret_cast<const Bytef *>(written.constData() + 10),
                       uLong(written.size() - 10)),
            Z_OK);
  EXPECT_EQ(unpacked.left(qsizetype(unpackedLength)), payload);
  ModelGrid again;
  EXPECT_EQ(ReadModelGridFile(dir.File(QStringLiteral("again.bin")), again), std::nullopt);
  EXPECT_EQ(again.points, grid.points);
}

TEST(ModelGridFile, MissingShortOrDamagedFileEndsTheProgram) {
  const QByteArray payload = NumberedPayload();
  QByteArray garbled = FileOf(payload, "   1354500");
  // Bytes 30 to 59 lie behind the size field and the two-byte zlib header, so the damage hits the
  // compressed data itself.
  for (int i = 30; i < 60; ++i)
    garbled[i] = char(garbled[i] ^ 0x33);
  // In "promises less" the field and the data agree on 1000000 bytes, yet the grid needs 1354500.
  // The last case asks for just one float more than there is.
  const struct {
    const char *what;
    std::optional<QByteArray> bytes;
  } cases[] = {
      {"missing", std::nullopt},
      {"shorter than the size field", QByteArray("   135")},
      {"stream does not decompress", garbled},
      {"payload too short", FileOf(payload.left(1000000), "   1354500")},
      {"size field promises less", FileOf(payload.left(1000000), "   1000000")},
      {"size field far too large", FileOf(payload, "9999999999")},
      {"size field promises more than the stream holds", FileOf(payload, "   1354504")},
  };
  for (const auto &c : cases) {
    TempProgramDir dir;
    if (c.bytes)
      dir.Write(QStringLiteral("RUC20.bin"), *c.bytes);
    ModelGrid grid;
    // The payload holds whole numbers from 1001001 up, so 0.5 survives only if a failed load
    // writes nothing to this early cell.
    grid.GridPoints(5, 5, 1) = 0.5f;
    ScriptedDialogs dialogs;
    EXPECT_THROW(LoadModelGrid(grid, dir.Path(), dialogs), ProgramEnd) << c.what;
    ASSERT_EQ(dialogs.History().size(), 1u) << c.what;
    EXPECT_TRUE(dialogs.History()[0].text.contains(QStringLiteral("RUC20.bin"))) << c.what;
    EXPECT_EQ(grid.GridPoints(5, 5, 1), 0.5f) << c.what;
  }
}

// The grid's definition (Lambert conformal on a sphere, one standard parallel) worked out in
// closed form, independently of the generator's projection library.
struct Lambert {
  static constexpr double Deg = Pi / 180;
  double n = std::sin(25 * Deg);
  // Needs n, so n must stay declared before it: members are initialised in declaration order.
  double radiusF = 6371229.0 * std::cos(25 * Deg) * std::pow(std::tan(Pi / 4 + 25 * Deg / 2), n) / n;
  double Rho(double latDeg) const { return radiusF / std::pow(std::tan(Pi / 4 + latDeg * Deg / 2), n); }

  void Point(int col, int row, double &latDeg, double &lonDeg) const {
    // Grid point (1, 1) is the anchor at 16.281 N, 126.138 W, and 95 W is the meridian that runs
    // straight up. theta0 is about 0.4226 * -31.138 = -13.16 degrees.
    const double rho0 = Rho(16.281), theta0 = n * (-126.138 + 95) * Deg;
    const double x = rho0 * std::sin(theta0) + (col - 1) * 20317.625;
    const double y = -rho0 * std::cos(theta0) + (row - 1) * 20317.625;
    const double rho = std::hypot(x, y);
    lonDeg = -95 + std::atan2(x, -y) / n / Deg;
    latDeg = (2 * std::atan(std::pow(radiusF / rho, 1 / n)) - Pi / 2) / Deg;
  }
};

TEST(ModelGridFile, ShippedFileMatchesTheGridDefinition) {
  TempProgramDir dir;
  dir.CopyShipped(QStringLiteral("RUC20.bin"));
  ModelGrid grid;
  ScriptedDialogs dialogs;
  LoadModelGrid(grid, dir.Path(), dialogs);

  const Lambert lambert;
  const int corners[][2] = {{1, 1}, {GridCols, 1}, {1, GridRows}, {GridCols, GridRows}, {151, 113}};
  for (const auto &corner : corners) {
    double lat, lon;
    lambert.Point(corner[0], corner[1], lat, lon);
    // The file keeps angles in radians, hence the division. Plane 1 is latitude and plane 2
    // longitude, negative to the west.
    EXPECT_NEAR(grid.GridPoints(corner[0], corner[1], 1) / Lambert::Deg, lat, 0.001)
        << corner[0] << "," << corner[1];
    EXPECT_NEAR(grid.GridPoints(corner[0], corner[1], 2) / Lambert::Deg, lon, 0.001)
        << corner[0] << "," << corner[1];
  }
  EXPECT_NEAR(grid.GridPoints(1, 1, 1) / Lambert::Deg, 16.281, 0.001);
  EXPECT_NEAR(grid.GridPoints(1, 1, 2) / Lambert::Deg, -126.138, 0.001);
  for (int plane = 3; plane <= 5; ++plane)
    EXPECT_EQ(grid.GridPoints(200, 100, plane), -1.0f);
}

} // namespace
