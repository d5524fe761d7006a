#pragma once
// The descriptor of a regime read afresh, as inform_make and FormCodeList
// read it at each call: ProgramFolder() + "descload" + RegimeSuffix(regime) +
// ".xml", the name matched without regard to case.

#include "common/XmlDom.h"

#include <cstdint>

namespace nv {

// The loaded descriptor; nullptr when it does not load, after showing
// "Ошибка загрузки XML! Файл: " + path + ", ошибка: " + the parse report
// (one confirmation button, no icon, default title) through CurrentUi().
XmlDocumentRef LoadRegimeDescriptor(uint8_t regime);

}  // namespace nv
