#pragma once
// The library is built with hidden visibility: only what carries VX_EXPORT
// (the controls, their enumerations and the component-server functions) is
// seen by the programs and the Designer plugin that load it.

#define VX_EXPORT __attribute__((visibility("default")))
