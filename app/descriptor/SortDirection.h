#pragma once
// The program-wide direction of worksheet columns: true (ascending, the
// earliest period first) unless the loaded descriptor's sort_order is "0".
// Set by AnalysisDescriptor::LoadDescriptor, read by colFilesXML::Sort.

namespace nv {

bool AscendingColumns();
void SetAscendingColumns(bool ascending);

}  // namespace nv
