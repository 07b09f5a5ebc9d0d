// The calculation sheet as Markdown: the same content as the drawn sheet,
// with tables, and the drawings described in words and values.
#pragma once

#include <string>

#include "sheet/sheet.h"

namespace kivanor::sheet {

std::string SheetMarkdown(const TSheet& sheet);

}  // namespace kivanor::sheet
