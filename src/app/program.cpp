#include "app/program.h"

#include "cadstar/connection.h"
#include "cadstar/variantpanel.h"
#include "database/librarytables.h"
#include "database/maintenance.h"
#include "database/partinfo.h"
#include "database/partsearch.h"
#include "libimport/libraryimport.h"
#include "partslist/assocpanel.h"
#include "partslist/designloadhandler.h"
#include "partslist/partslistpanel.h"

#include <QApplication>
#include <QFont>

namespace hexlet {

ProgramParts wireSelector(Selector& s)
{
    s.hooks.ConnectDatabase = [&s] { ConnectDatabase(s); };
    s.hooks.RefreshTableList = [&s] { RefreshTableList(s); };
    s.hooks.ReadSelectedPart = [&s] { ReadSelectedPart(s); };
    connectSearchPanel(s);
    auto* partInfo = new PartInfoWindow(s);  // children of the window
    connectPartInfo(*partInfo);
    auto* maintenance = new LibraryMaintenance(s);
    wireLibraryImport(s);
    wireCadstarControls(s);
    auto* variants = new VariantPanel(s);  // a child of the window
    s.hooks.SetVariantTableHeaders = [variants] { variants->SetVariantTableHeaders(); };
    // The Parts List panel's controls and handlers; "Create Parts List" runs the Parts List writer once it is
    // wired here (panel->CreateBOM). ConnectToCadstar still finds btnLoadDesignData by its name to reset its
    // caption.
    auto* partsList = new PartsListPanel(s);  // a child of the window
    s.hooks.LoadDesignData = [&s, partsList] { btnLoadDesignData_Click(s, *partsList); };
    auto* associations = new AssocPanel(  // a child of the window
        s, [partInfo] { ShowPartInfo(*partInfo, false); },
        [&s] {
            ConnectToCadstar(s);
            const CadstarState& c = cadstarState(s);
            ReportCadstar r{c.CadstarConnected, std::nullopt};
            if (r.connected)
                r.designName = c.CadstarDesign.Name();
            return r;
        });
    s.hooks.ShowAssociationsPanel = [associations] { associations->ShowAssociationsPanel(); };
    s.hooks.RefreshAssocGrid = [associations] { associations->RefreshAssocGrid(); };
    s.hooks.ListAssocParts = [associations](const QString& field, const QString& text) {
        associations->ListAssocParts(field, text);
    };
    return {*maintenance, *partInfo, *associations};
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
