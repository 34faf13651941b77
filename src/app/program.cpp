#include "app/program.h"

#include "cadstar/cadstarcontrols.h"
#include "cadstar/cadstarstate.h"
#include "database/librarytables.h"
#include "database/maintenance.h"
#include "database/partinfo.h"
#include "database/partsearch.h"
#include "libimport/libraryimport.h"

#include <QApplication>
#include <QFont>

namespace hexlet {

Wiring wireSelector(Selector& s)
{
    s.hooks.ConnectDatabase = [&s] { ConnectDatabase(s); };
    s.hooks.RefreshTableList = [&s] { RefreshTableList(s); };
    s.hooks.ShowAssociationsPanel = [&s] { ShowAssociationsPanel(s); };
    s.hooks.RefreshAssocGrid = [&s] { RefreshAssocGrid(s); };
    s.hooks.ReadSelectedPart = [&s] { ReadSelectedPart(s); };
    connectSearchPanel(s);
    connectPartInfo(s);
    new LibraryMaintenance(s);  // a child of the window
    wireLibraryImport(s);
    // The subsystem that owns the design load's button sets cadstar->ResetLoadDesignCaption.
    auto* cadstar = new CadstarState(&s);  // a child of the window
    wireCadstarControls(s, *cadstar);
    return Wiring{*cadstar};
}

void applyProgramFont()
{
    // The control places were laid out for an 8-point sans serif of Arial's widths.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    QApplication::setFont(f);
}

}  // namespace hexlet
