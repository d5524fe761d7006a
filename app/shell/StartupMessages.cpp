/*
 * Builds the fixed texts shown at start-up and on the command line: the database messages D1 to
 * D4, the schema messages S1 and S2, the command-line errors C1 to C4, the status hint and the
 * window caption.
 */
#include "app/shell/StartupMessages.h"

namespace nv::startup_msg {

// Each of the four database texts ends with the same sentence, since start-up goes on with files
// only.
QString NoAdoObject() {
    return QStringLiteral("Возникла ошибка при создании объекта ActiveX Data Objects. Вы можете работать только с файлами на диске.");
}
QString NoAccountingProduct() {
    return QStringLiteral("NorvikW не установлен или отсутствуют некоторые из его компонентов. Вы можете работать только с файлами на диске.");
}
QString DatabaseNotOpened() {
    return QStringLiteral("Возникла ошибка при открытии базы данных NorvikW. Вы можете работать только с файлами на диске.");
}
QString DatabaseReadFailed() {
    return QStringLiteral("Возникла ошибка при загрузке данных из базы данных NorvikW. Вы можете работать только с файлами на диске.");
}
QString NoSchemaFile() {
    return QStringLiteral("Не найден файл схемы финансового анализа. Попробуйте переустановить программу");
}
QString SchemaNotLoaded() {
    return QStringLiteral("Не удалось загрузить файл схемы финансового анализа. Попробуйте переустановить программу");
}
QString BadInputFileName() { return QStringLiteral("Ошибка во входной строке: имя входного файла задано неверно!"); }
QString BadOutputKind() { return QStringLiteral("Ошибка во входной строке: тип выходных данных задан неверно!"); }
// The path follows the text, and a full stop closes it.
QString FileNotSuitable(const QString& path) {
    return QStringLiteral("Указанный файл не соответствует требованиям текущей версии программы \"Norvik: Финансовый анализ\": ") +
           path + QLatin1Char('.');
}
QString FileNotLoaded(const QString& path) { return QStringLiteral("Не удалось загрузить файл: ") + path; }
QString StatusHint() {
    return QStringLiteral("Выберите налогоплательщика или добавьте файлы в \"Список анализируемых документов\"");
}
// The arguments fill %1, %2 and %3 in order: WindowCaption(4, 1, 250) gives "... Версия 2.4.1.
// Сборка 250".
QString WindowCaption(int major, int minor, int revision) {
    return QStringLiteral("Norvik: Финансовый Анализ. Версия 2.%1.%2. Сборка %3").arg(major).arg(minor).arg(revision);
}

}  // namespace nv::startup_msg
