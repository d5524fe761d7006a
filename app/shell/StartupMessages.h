#pragma once
// The texts of start-up and the command line, and the status-bar hint.

#include <QString>

namespace nv::startup_msg {

QString NoAdoObject();          // D1
QString NoAccountingProduct();  // D2
QString DatabaseNotOpened();    // D3
QString DatabaseReadFailed();   // D4
QString NoSchemaFile();         // S1
QString SchemaNotLoaded();      // S2
QString BadInputFileName();     // C1
QString BadOutputKind();        // C2
QString FileNotSuitable(const QString& path);   // C3
QString FileNotLoaded(const QString& path);     // C4
QString StatusHint();
// "Norvik: Финансовый Анализ. Версия 2.<major>.<minor>. Сборка <revision>"
QString WindowCaption(int major, int minor, int revision);

}  // namespace nv::startup_msg
