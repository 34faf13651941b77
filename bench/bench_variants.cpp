// "Scan Design" and "Apply variants to design" on a design of 10,000 components with 16 variants, served by the
// stand-in's server over its local socket, each beside its floor: the same Cadstar members called bare through
// the program's socket client, their answers dropped, with no table and no grid.
//
// Prints the time of each and `scan ratio R` and `apply ratio R` (the procedure / its floor).

#include "benchsupport.h"
#include "standinthread.h"
#include "cadstar/automation.h"
#include "standin-model/designmodel.h"
#include "cadstar/socketclient.h"
#include "cadstar/variantprocedures.h"
#include "cadstar/varianttablemodel.h"
#include "platform/progresssink.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

using namespace hexlet;
using namespace hexlet::cadstar;

namespace {

constexpr int kComponents = 10000;
constexpr int kVariants = 16;
constexpr int kRounds = 3;

QString variantName(int v) { return QStringLiteral("Variant%1").arg(v + 1); }

DesignModel benchDesign()
{
    DesignModel m;
    m.version = QStringLiteral("4.1.0");
    m.type = 1;
    m.name = QStringLiteral("/designs/bench.pcb");
    for (int i = 0; i < kComponents; ++i) {
        DesignComponent c;
        c.name = QStringLiteral("R%1").arg(i + 1);
        c.part = DesignPart{QStringLiteral("RES-10K-0805"), QString(), QString()};
        DesignModel::setAttribute(c, QStringLiteral("Tolerance"), QStringLiteral("1%"));
        for (int v = 0; v < kVariants; ++v) {
            const int k = (i + v) % 3;
            DesignModel::setAttribute(c, QStringLiteral("stv_") + variantName(v),
                                      k == 0 ? QStringLiteral("Fit") : k == 1 ? QStringLiteral("Not-Fitted")
                                                                              : QStringLiteral("RES-4K7-0805"));
        }
        DesignModel::setAttribute(c, QStringLiteral("Cost"), QStringLiteral("0.02"));
        m.addComponent(std::move(c));
    }
    return m;
}

// The scan's members, bare: the type, the list and its count, then per component its attributes with each one's
// name and (for a variant) value, and the reference and part name of a component that shows a variant.
void scanFloor(const Design& design)
{
    benchmark::DoNotOptimize(design.GetType());
    std::optional<ComponentList> list = design.GetComponents();
    benchmark::DoNotOptimize(list->GetCount());
    Component c;
    while (list->Next(c).value_or(false)) {
        std::optional<AttributeList> attributes = c.GetAttributes();
        Attribute a;
        bool named = false;
        while (attributes->Next(a).value_or(false)) {
            const std::optional<QString> name = a.GetName();
            if (!name->startsWith(QLatin1String("stv_"), Qt::CaseInsensitive))
                continue;
            benchmark::DoNotOptimize(a.Value());
            if (!named) {
                benchmark::DoNotOptimize(c.Name());
                benchmark::DoNotOptimize(c.GetPartName());
                named = true;
            }
        }
    }
}

// The apply's members, bare: the list, then per row Find and one AddAttribute per variant.
void applyFloor(const Design& design, const std::vector<QString>& references,
                const std::vector<std::vector<QString>>& values)
{
    std::optional<ComponentList> list = design.GetComponents();
    std::vector<QString> names;
    for (int v = 0; v < kVariants; ++v)
        names.push_back(QStringLiteral("stv_") + variantName(v));
    for (size_t r = 0; r < references.size(); ++r) {
        Component c;
        list->Find(references[r], c);
        for (int v = 0; v < kVariants; ++v)
            c.AddAttribute(names[size_t(v)], values[r][size_t(v)]);
    }
}

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString name = QStringLiteral("hexlet-bench-variants-") + QString::number(QCoreApplication::applicationPid());
    DesignModel served = benchDesign();
    bench::StandinThread standin(served, name);
    standin.startAndWait();

    const Application cadstar = attachToCadstar(name);
    const std::optional<Design> design = cadstar.isNothing() ? std::nullopt : cadstar.GetCurrentDesign();
    if (!design) {
        std::fprintf(stderr, "bench_variants: the stand-in does not answer\n");
        return 1;
    }

    // FitGrid as the panel has it: the table's model under a table view.
    VariantTableModel model;
    QTableView grid;
    grid.setModel(&model);
    grid.resize(370, 290);
    grid.show();
    bench::NoDialogs dialogs;
    NullProgress progress;

    double scanBest = 1e9, scanFloorBest = 1e9, applyBest = 1e9, applyFloorBest = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        scanBest = std::min(scanBest, seconds([&] {
            model.change([&](VariantTable& t) { scanDesignVariants(t, *design, true, dialogs, progress); });
            QCoreApplication::processEvents();
        }));
        scanFloorBest = std::min(scanFloorBest, seconds([&] { scanFloor(*design); }));
    }
    const VariantTable& table = model.table();
    if (table.componentCount() != kComponents || table.variantCount() != kVariants) {
        std::fprintf(stderr, "bench_variants: the scan found %d rows and %d variants\n", table.componentCount(),
                     table.variantCount());
        return 1;
    }

    std::vector<QString> references;
    std::vector<std::vector<QString>> values;
    for (int r = 1; r <= table.componentCount(); ++r) {
        references.push_back(table.reference(r));
        std::vector<QString> row;
        for (int c = kFirstVariantColumn; c < table.columnCount(); ++c)
            row.push_back(table.text(r, c));
        values.push_back(std::move(row));
    }
    for (int round = 0; round < kRounds; ++round) {
        applyBest = std::min(applyBest, seconds([&] { applyVariantsToDesign(table, *design, dialogs, progress); }));
        applyFloorBest = std::min(applyFloorBest, seconds([&] { applyFloor(*design, references, values); }));
    }

    std::fprintf(stderr, "Scan Design: %d components, %d variants: %.3f s; floor %.3f s\n", kComponents, kVariants,
                 scanBest, scanFloorBest);
    std::fprintf(stderr, "Apply variants to design: %.3f s; floor %.3f s\n", applyBest, applyFloorBest);
    bench::printRatio("scan", scanBest, scanFloorBest);
    bench::printRatio("apply", applyBest, applyFloorBest);
    return 0;
}
