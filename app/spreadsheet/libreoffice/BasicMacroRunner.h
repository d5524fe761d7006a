#pragma once
// Runs a workbook's macro by name inside the office.

#include <com/sun/star/lang/XComponent.hpp>

#include <QString>

namespace nv {

// Finds the routine macroName means (BasicMacroLocator.h) among the
// document's Basic libraries and runs it. A Basic runtime error does not
// leave the office by itself: the macro is called from a small module of ours
// that catches it, and its text ("<number>: <text> (line n)") is returned;
// "" when the macro ran through. In a library that takes no module of ours
// (protected) the macro runs unguarded. A macro that is not there raises
// VbError 1004; office failures pass as UNO exceptions.
QString RunBasicMacro(const css::uno::Reference<css::lang::XComponent>& document, const QString& macroName);

}  // namespace nv
