#pragma once
// The messages of report intake, each with its text, icon and title. Boxes
// "with the default title" pass an empty title (the window shows the
// program's name); the others carry DefaultMessageTitle().

#include <QString>

namespace nv::intake_msg {

struct Message {
    QString Text;
    int Flags = 0;
    QString Title;
};

Message NoFileId();                                   // M1
Message NotSuitableFormat(const QString& path);       // M2
Message NoPeriodCode();                               // M3
Message NoDescriptor();                               // M4
Message PeriodNotSupported(const QString& code);      // M5
Message NoFormCode();                                 // M6
Message NoYear();                                     // M7
Message NoDescriptorFormat();                         // M8
Message Ndfl2Merged(int sourceCount);                 // M9
Message Ndfl2AlreadyLoaded();                         // M10
Message DuplicateDocument(const QString& knd, const QString& year, const QString& periodName);   // M11
Message NotTaxAuthorityFormat(const QString& path);   // M12
Message NoTaxpayer(const QString& path);              // C1
Message OtherTaxpayer(const QString& path, const QString& inn, const QString& kpp, const QString& name);   // C2
Message FormatNotSupported(const QString& knd, const QString& version);   // G1
Message TooManyFiles();                               // D1

// Shows message through CurrentUi().
void Show(const Message& message);

}  // namespace nv::intake_msg
