/*
 * Binds the row and the column to their field names.
 */
#include "foundation/grid_data.h"

namespace vantrel {

void GridData::Reflect(engine::Fields& f) {
  f.Field("m_row", m_row);
  f.Field("m_col", m_col);
}

}  // namespace vantrel
