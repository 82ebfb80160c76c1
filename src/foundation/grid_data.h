#pragma once
// An authored grid coordinate. The indexer reads index 0 as the row and every other index as the column,
// so code can walk both axes with one loop variable.

#include "engine/fields.h"

namespace vantrel {

struct GridData {
  int m_row = 0;
  int m_col = 0;

  GridData() = default;
  GridData(int r, int c) : m_row(r), m_col(c) {}

  bool IsEqual(const GridData& other) const { return m_row == other.m_row && m_col == other.m_col; }
  bool operator==(const GridData&) const = default;

  int& operator[](int idx) { return idx == 0 ? m_row : m_col; }
  int operator[](int idx) const { return idx == 0 ? m_row : m_col; }

  void Reflect(engine::Fields& f);
};

}  // namespace vantrel
