/*
 * Returns the fixed Russian texts that the accounting-database source shows to the user, one
 * function per message. Four of them splice in a detail: a step number, an error description or a
 * component's text.
 */
#include "app/accounting/AccountingMessages.h"

namespace nv::accounting_msg {

// Status-bar guidance shown while the document list still has to be filled or changed.
QString StatusFillOrEdit() {
    return QStringLiteral("Заполните список анализируемых документов из базы данных NorvikW или измените состав этого списка.");
}
QString StatusChoosePeriods() {
    return QStringLiteral("Выберите периоды отчетности или измените состав списка анализируемых документов.");
}
QString StatusRunOrEdit() {
    return QStringLiteral("Выполните расчет или измените состав списка анализируемых документов.");
}
// Asked before a change of taxpayer or periods clears the document list.
QString ConfirmResetQuestion() {
    return QStringLiteral("При изменении налогоплательщика или периодов отчетности список анализируемых документов будет очищен. Продолжить?");
}
QString ChooseTaxpayer() { return QStringLiteral("Выберите налогоплательщика!"); }
QString ChooseOnePeriod() { return QStringLiteral("Выберите хотя бы один отчетный период"); }
QString SelectingDocuments() { return QStringLiteral("Ждите, отбираются документы.."); }
// Each of these query texts names the query that failed or came back empty.
QString QueryStreamFailed() { return QStringLiteral("ошибка запроса select personid,taxofficeid from accstream"); }
QString QueryStreamEmpty() { return QStringLiteral("ошибка запроса: personid или taxofficeid пусто"); }
QString QueryPersonFailed() { return QStringLiteral("ошибка запроса select type from person"); }
QString QueryPersonEmpty() { return QStringLiteral("ошибка запроса: person.type пусто"); }
QString QueryStreamsFailed() { return QStringLiteral("ошибка запроса select id from accstream"); }
QString NoDocumentsFound() {
    return QStringLiteral("Ни одного документа для решения задачи в базе данных не найдено.");
}
// The step number goes in parentheses, then ": " and the description; step 3 with "x" gives
// "...Command4_Click(3): x".
QString FillFailed(int step, const QString& description) {
    return QStringLiteral("Произошла ошибка в модуле frmMain:Command4_Click(") + QString::number(step) +
           QStringLiteral("): ") + description;
}
// The description follows a colon at the end of the text.
QString SearchFailed(const QString& description) {
    return QStringLiteral("Не удалось выполнить поиск налогоплательщиков в базе данных NorvikW: ") + description;
}
QString Ndfl2PreviewMissing() {
    return QStringLiteral("В данной версии программы отображение печатной формы 2-НДФЛ не реализовано");
}
QString PreviewFailed(const QString& componentText) {
    return QStringLiteral("Ошибка при попытке просмотра: ") + componentText;
}
// The description closes the text inside parentheses.
QString PreviewComponentMissing(const QString& description) {
    return QStringLiteral("Печатная форма не может быть показана: компонент просмотра NorvikW недоступен (") +
           description + u')';
}

}  // namespace nv::accounting_msg
