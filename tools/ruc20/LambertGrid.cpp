/*
 * Turns 1-based grid columns and rows into latitudes and longitudes on a spherical Lambert grid.
 * The constructor builds the projection from the definition and projects the first point once,
 * keeping its metres as the origin. Point then steps from that origin by whole spacings and runs
 * the same projection backwards.
 */
#include "LambertGrid.h"

#include <proj.h>

#include <cmath>
#include <memory>
#include <string>

namespace kelvara::tools {

struct LambertGrid::Proj {
  struct ContextDeleter {
    void operator()(PJ_CONTEXT *c) const noexcept { proj_context_destroy(c); }
  };
  struct PjDeleter {
    void operator()(PJ *p) const noexcept { proj_destroy(p); }
  };
  // Members are destroyed in reverse order, so the projection goes before the context it was
  // created in; swapping these two would free the context first.
  std::unique_ptr<PJ_CONTEXT, ContextDeleter> context;
  std::unique_ptr<PJ, PjDeleter> pj;
};

LambertGrid::LambertGrid(const LambertGridDefinition &definition)
    : proj_(new Proj), definition_(definition) {
  // A constructor that throws gets no destructor call, so this guard frees the Proj on each throw
  // below; release() at the end leaves it to the destructor.
  std::unique_ptr<Proj> guard(proj_);
  proj_->context.reset(proj_context_create());
  if (!proj_->context)
    throw std::runtime_error("PROJ: cannot create a context");
  const std::string parallel = std::to_string(definition.standardParallelDegrees);
  // A bare projection (no CRS pipeline) takes and gives radians and metres, no axis swapping.
  const std::string operation = "+proj=lcc +lat_1=" + parallel + " +lat_2=" + parallel +
                                " +lat_0=" + parallel +
                                " +lon_0=" + std::to_string(definition.centralMeridianDegrees) +
                                " +R=" + std::to_string(definition.sphereRadiusMetres) +
                                " +x_0=0 +y_0=0 +units=m";
  proj_->pj.reset(proj_create(proj_->context.get(), operation.c_str()));
  if (!proj_->pj)
    throw std::runtime_error("PROJ refused the projection " + operation);

  PJ_COORD first = proj_coord(proj_torad(definition.firstLongitudeDegrees),
                              proj_torad(definition.firstLatitudeDegrees), 0, 0);
  const PJ_COORD xy = proj_trans(proj_->pj.get(), PJ_FWD, first);
  if (!std::isfinite(xy.xy.x) || !std::isfinite(xy.xy.y))
    throw std::runtime_error("PROJ cannot project the grid's first point");
  x0Metres_ = xy.xy.x;
  y0Metres_ = xy.xy.y;
  guard.release();
}

LambertGrid::~LambertGrid() { delete proj_; }

LatLonDegrees LambertGrid::Point(int col, int row) const {
  // Column 301 of the default grid lies 300 * 20317.625 = 6095287.5 m east of the origin; column
  // 1, row 1 gives the origin itself.
  const PJ_COORD xy = proj_coord(x0Metres_ + (col - 1) * definition_.spacingMetres,
                                 y0Metres_ + (row - 1) * definition_.spacingMetres, 0, 0);
  const PJ_COORD lp = proj_trans(proj_->pj.get(), PJ_INV, xy);
  if (!std::isfinite(lp.lp.lam) || !std::isfinite(lp.lp.phi))
    throw std::runtime_error("PROJ cannot place grid point " + std::to_string(col) + "," +
                             std::to_string(row));
  return {proj_todeg(lp.lp.phi), proj_todeg(lp.lp.lam)};
}

} // namespace kelvara::tools
