#pragma once

#include <stdexcept>

namespace kelvara::tools {

// The provider's 20 km model grid: a Lambert conformal projection on a sphere. Column 1, row 1
// is the south-west corner; columns run east and rows north, SpacingMetres apart.
struct LambertGridDefinition {
  int cols = 301;
  int rows = 225;
  double spacingMetres = 20317.625;
  double firstLatitudeDegrees = 16.281;
  double firstLongitudeDegrees = -126.138;
  double centralMeridianDegrees = -95.0;
  double standardParallelDegrees = 25.0; // both standard parallels
  double sphereRadiusMetres = 6371229.0;
};

struct LatLonDegrees {
  double latitude;
  double longitude;
};

// Positions of the grid points through PROJ. Throws std::runtime_error when PROJ refuses the
// projection or a point.
class LambertGrid {
public:
  explicit LambertGrid(const LambertGridDefinition &definition);
  ~LambertGrid();
  LambertGrid(const LambertGrid &) = delete;
  LambertGrid &operator=(const LambertGrid &) = delete;

  LatLonDegrees Point(int col, int row) const; // 1-based

private:
  struct Proj;
  Proj *proj_;
  LambertGridDefinition definition_;
  double x0Metres_ = 0;
  double y0Metres_ = 0;
};

} // namespace kelvara::tools
