#pragma once
// Adding report files to the analysis, and the document list commands.
//
// A ReportIntake works on the IntakeState the main window owns; it holds no
// state of its own and is cheap to make. Messages go through CurrentUi().
// Reports are parsed in the mode IntakeState::Mode names (the window keeps it
// equal to the selected tab; batch runs parse in mode 0).
//
//   AddFilesFromDialog()        "Добавить из файла": FindFile, FileAddToList
//                               for each file, sort the list, CommandEnable;
//                               busy pointer meanwhile. Errors are raised to
//                               the caller's handler (DButton5_Click shows them)
//   FindFile()                  the open-file dialog's result: "" (cancelled),
//                               one path, or folder + NUL + names separated by NUL
//   FileAddToList(path, quiet)  true when the file exists (accepted or not);
//                               the one entry of files from disk, the command
//                               line and the database (quiet: no messages)
//   DocDataToList(path, quiet)  loads the file and parses it, or shows the parse report
//   ParseReportFile(doc, path, quiet)  identifies, checks and files the report
//   CheckOrg(taxpayer, path, quiet)    the taxpayer rule
//   getDocData(knd, version, quiet)    financial-analysis format lookup (G1)
//   getDocData(knd, periodCode, year)  risk-assessment format lookup
//   (the 2-НДФЛ merge itself is MergeNdfl2File of Ndfl2Merge.h; each merged
//   document keeps its own working copy in IntakeState::Ndfl2Merges)
//   addToList(record)           adds the record's list row
//   FileRemoveFromList()        "Удалить": removes the selected document
//   CommandEnable()             enabled states of the document commands
//   SortDocumentList()          the list by its hidden key, ascending
//   LoadDescriptor(suffix)      replaces Documents by an empty collection, sets
//                               TaxpayerFromNextDocument, loads the descriptor
//                               (the list rows are the caller's to clear)
//   ClearDocumentList()         removes all rows, disables "Выполнить", sets
//                               TaxpayerFromNextDocument, replaces Documents
//                               (the taxpayer labels stay)

#include "app/intake/IntakeState.h"

#include <QString>
#include <cstdint>

namespace nv {

class ReportIntake {
public:
    explicit ReportIntake(IntakeState& state) : s_(state) {}

    void AddFilesFromDialog();
    QString FindFile();
    bool FileAddToList(const QString& path, bool quiet);
    void DocDataToList(const QString& path, bool quiet);
    void ParseReportFile(const XmlDocumentRef& doc, const QString& path, bool quiet);
    bool CheckOrg(const XmlNode& taxpayer, const QString& path, bool quiet);
    XmlNode getDocData(const QString& knd, const QString& version, bool quiet);
    XmlNode getDocData(const QString& knd, const QString& periodCode, int32_t year);

    void addToList(const clsFileXML& record);
    void FileRemoveFromList();
    void CommandEnable();
    void SortDocumentList();

    bool LoadDescriptor(const QString& regimeSuffix);
    void ClearDocumentList();

private:
    IntakeState& s_;
};

// The largest report file intake reads; larger files are refused with the
// "not the tax authority's format" message before the parser sees them. The
// parsed document takes about 13 times the file's size in memory (a 200 MB
// 2-НДФЛ file, the largest a big employer sends, needs 2.6 GB).
constexpr qint64 MaxReportFileBytes = 256LL * 1024 * 1024;

}  // namespace nv
