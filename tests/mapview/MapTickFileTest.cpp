/*
 * Checks the .bin file that keeps the ticked hours of a map. The hooks tie the code to `boxes`, a
 * map standing in for the check boxes, and to the range of visible time rows. Putting writes the
 * boxes to the file, and reading sets the visible ones from it. Box index and file position are
 * laid out differently, so the round trip checks both.
 */
#include "MapFixture.h"

#include "mapview/TickFile.h"

#include <map>

namespace kelvara::test {
namespace {

class MapTickFileTest : public MapFixture {
protected:
  MapTickFileTest() {
    sel.CurrentMapName = QStringLiteral("Example");
    ctx.hooks.TimeRows = [this] { return std::pair<int, int>{firstRow, lastRow}; };
    ctx.hooks.PtimeValue = [this](int index) { return boxes[index]; };
    ctx.hooks.SetPtime = [this](int index, int value) { boxes[index] = value; };
  }
  std::map<int, int> boxes; // ptime index -> check box state
  int firstRow = 1, lastRow = 16;
};

TEST_F(MapTickFileTest, AMissingFileIsCreatedEmptyAndUnticksTheVisibleRows) {
  // Rows 4 to 16 are visible, so the tick at time 5 is cleared and the one at time 2 stays.
  firstRow = 4;
  boxes[16 * 0 + 5] = 1;
  boxes[16 * 14 + 2] = 1; // row 2 lies outside the visible range
  readmapbin(ctx);
  EXPECT_TRUE(dir.Exists(QStringLiteral("Example.bin")));
  EXPECT_EQ(dir.Read(QStringLiteral("Example.bin")).size(), 0);
  EXPECT_EQ(boxes[5], 0);
  EXPECT_EQ(boxes[16 * 14 + 2], 1);
}

TEST_F(MapTickFileTest, TicksRoundTripInTheFileLayout) {
  // Boxes run by parameter, 16 to each: parameter 3 at time 5 is index 37.
  boxes[16 * (3 - 1) + 5] = 1; // parameter 3, time index 5
  boxes[16 * (15 - 1) + 16] = 2;
  putmapbin(ctx);
  const QByteArray bytes = dir.Read(QStringLiteral("Example.bin"));
  ASSERT_EQ(bytes.size(), TickFileBytes);
  // The file runs by time with two bytes per cell, low byte first, so the same tick sits at byte 2
  // x 83 = 166.
  EXPECT_EQ(bytes[2 * (16 * 5 + 3)], 1);
  EXPECT_EQ(bytes[2 * (16 * 16 + 15)], 2);
  EXPECT_EQ(bytes.count('\0'), TickFileBytes - 2);

  boxes.clear();
  readmapbin(ctx);
  EXPECT_EQ(boxes[16 * 2 + 5], 1);
  EXPECT_EQ(boxes[16 * 14 + 16], 2);
  EXPECT_EQ(boxes[1], 0);
}

TEST_F(MapTickFileTest, ADamagedFileReadsAsUnticked) {
  // Ten bytes cover parameters 0 to 4 at time 0; cells beyond them must read as 0, even where the
  // grid held a tick before.
  QByteArray bytes(10, '\0');
  bytes[2 * (16 * 0 + 1)] = 1; // parameter 1, time 0: unused but kept
  bytes[2 * 3] = 7;            // no state of a check box
  bytes[2 * 4 + 1] = char(0x80);
  dir.Write(QStringLiteral("Example.bin"), bytes);
  TickGrid grid;
  grid(5, 5) = 1;
  ASSERT_TRUE(ReadTickFile(dir.File(QStringLiteral("Example.bin")), grid));
  EXPECT_EQ(grid(1, 0), 1);
  EXPECT_EQ(grid(3, 0), 0);
  EXPECT_EQ(grid(4, 0), 0);
  EXPECT_EQ(grid(5, 5), 0); // beyond the short file
}

} // namespace
} // namespace kelvara::test
