#include "app/program.h"

#include "cadstar/cadstarcontrols.h"
#include "cadstar/cadstarstate.h"
#include "cadstar/variantpanel.h"
#include "database/connectdatabase.h"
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
#include <QPushButton>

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
    auto* cadstar = new CadstarState(&s);  // a child of the window
    wireCadstarControls(s, *cadstar);
    auto* variants = new VariantPanel(s, *cadstar);  // a child of the window
    s.hooks.SetVariantTableHeaders = [variants] { variants->SetVariantTableHeaders(); };
    // The Parts List panel's controls and handlers; "Create Parts List" runs the Parts List writer on the design
    // of the last design load.
    auto* partsList = new PartsListPanel(s);  // a child of the window
    partsList->CreateBOM = [partsList, cadstar] { partsList->CreatePartsList(cadstar->CadstarDesign); };
    cadstar->ResetLoadDesignCaption = [partsList] {
        partsList->btnLoadDesignData->setText(QStringLiteral("Load Design data"));
    };
    s.hooks.LoadDesignData = [&s, partsList, cadstar] { btnLoadDesignData_Click(s, *partsList, *cadstar); };
    s.hooks.PartsListEmptied = [partsList] { partsList->listsEmptied(); };
    auto* associations = new AssocPanel(  // a child of the window
        s, [partInfo] { ShowPartInfo(*partInfo, false); },
        [&s, cadstar] {
            ConnectToCadstar(s, *cadstar);
            ReportCadstar r{cadstar->CadstarConnected, std::nullopt};
            if (r.connected)
                r.designName = cadstar->CadstarDesign.Name();
            return r;
        });
    s.hooks.ShowAssociationsPanel = [associations] { associations->ShowAssociationsPanel(); };
    s.hooks.RefreshAssocGrid = [associations] { associations->RefreshAssocGrid(); };
    s.hooks.ListAssocParts = [associations](const QString& field, const QString& text) {
        associations->ListAssocParts(field, text);
    };
    return {*maintenance, *partInfo, *associations, *cadstar, *variants};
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
