#include "app/program.h"

#include "cadstar/connection.h"
#include "cadstar/variantpanel.h"
#include "database/librarytables.h"
#include "database/maintenance.h"
#include "database/partinfo.h"
#include "database/partsearch.h"
#include "libimport/libraryimport.h"
#include "partslist/assocpanel.h"

#include <QApplication>
#include <QFont>

namespace hexlet {

void wireSelector(Selector& s)
{
    s.hooks.ConnectDatabase = [&s] { ConnectDatabase(s); };
    s.hooks.RefreshTableList = [&s] { RefreshTableList(s); };
    s.hooks.ReadSelectedPart = [&s] { ReadSelectedPart(s); };
    connectSearchPanel(s);
    connectPartInfo(s);
    new LibraryMaintenance(s);  // a child of the window
    wireLibraryImport(s);
    wireCadstarControls(s);
    auto* variants = new VariantPanel(s);  // a child of the window
    s.hooks.SetVariantTableHeaders = [variants] { variants->SetVariantTableHeaders(); };
    auto* associations = new AssocPanel(  // a child of the window
        s, [&s] { ShowPartInfo(s, false); },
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
