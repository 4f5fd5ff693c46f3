// The goods list of "<все товары>" with 100,000 goods and 100 of them chosen,
// filled by the main window, against reading the same statement bare through
// the same connection; and the cost of a good in the fill of 1,000,000 goods
// against that in the fill of 100,000, which must not grow with the catalogue.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CZolvandDlg.h"
#include "app/Resources.h"
#include "app/ShopStatements.h"
#include "bench/BenchTiming.h"
#include "bench/support/CScaleShop.h"
#include "platform/memory/CMemoryDialogHost.h"
#include "tests/support/CTempFolder.h"
#include "tools/demoshop/CShopDatabaseBuilder.h"

namespace {

constexpr int kGoods = 100000;
constexpr int kChosen = 100;
constexpr int kRepeats = 7;
constexpr int kLargeCatalogue = 1000000;
constexpr int kScaleRepeats = 5;

// Names in an order other than the identifiers', so that the sort has work.
CShopDatabaseBuilder ShopOfManyGoods() {
    CShopDatabaseBuilder shop;
    shop.AddGroup(1, "Бакалея");
    for (int id = 1; id <= kGoods; ++id) {
        const unsigned scrambled = (static_cast<unsigned>(id) * 2654435761u) % 1000003u;
        shop.AddGood(id, "Товар " + std::to_string(scrambled), 1 + id % 2);
    }
    return shop;
}

// Statement 2 read bare: every row's identifier and name.
long long ReadAllGoods(CAbstractDatabase& database) {
    std::string error;
    std::unique_ptr<CAbstractRecordset> recordset;
    if (!database.OpenRecordset(kAllGoodsStatement, error, recordset)) {
        std::fprintf(stderr, "bare read failed: %s\n", error.c_str());
        return -1;
    }
    long long checksum = 0;
    while (recordset->MoveNext()) {
        checksum += recordset->GetInt(0);
        checksum += static_cast<long long>(recordset->GetString(1).size());
    }
    if (recordset->IsReadFailed(error)) {
        std::fprintf(stderr, "bare read failed: %s\n", error.c_str());
        return -1;
    }
    recordset->Close();
    return checksum;
}

// A main window open on a catalogue of `goods` goods alone.
class CatalogueWindow {
public:
    CatalogueWindow(int goods) : m_goods(goods) {}

    bool Open() {
        std::string error;
        if (!CScaleShop(m_goods)
                 .Builder(true, false)
                 .WriteSQLiteFile(m_folder.File("shop.db"), error)) {
            std::fprintf(stderr, "cannot make the shop of %d goods: %s\n", m_goods, error.c_str());
            return false;
        }
        m_window.reset(new CZolvandDlg(m_host, m_folder.Path()));
        m_host.Open(*m_window);
        if (!m_host.Messages().empty() || m_host.List(IDC_GOODS_LIST).GetCount() != m_goods) {
            std::fprintf(stderr, "the window did not fill %d goods\n", m_goods);
            return false;
        }
        return true;
    }

    void TimeFill() {
        m_fills.push_back(SecondsOf([&] { m_window->FillGoodsList(); }));
    }
    double PerGood() const { return Median(m_fills) / m_goods; }
    double Fill() const { return Median(m_fills); }
    const std::vector<double>& Fills() const { return m_fills; }

private:
    int m_goods;
    CTempFolder m_folder;
    CMemoryDialogHost m_host;
    std::unique_ptr<CZolvandDlg> m_window;
    std::vector<double> m_fills;
};

// Per good, the fill of the large catalogue against that of the small one;
// the two windows fill in turn, so that both see the machine alike.
bool PrintFillScale() {
    CatalogueWindow small(kGoods);
    CatalogueWindow large(kLargeCatalogue);
    if (!small.Open() || !large.Open()) {
        return false;
    }
    for (int repeat = 0; repeat < kScaleRepeats; ++repeat) {
        small.TimeFill();
        large.TimeFill();
    }
    std::printf(
        "fill of %d goods: %.1f ms (%.2f us a good); of %d goods: %.1f ms (%.2f us a "
        "good)\n",
        kGoods, small.Fill() * 1e3, small.PerGood() * 1e6, kLargeCatalogue, large.Fill() * 1e3,
        large.PerGood() * 1e6);
    std::printf("figure fill_scale = %.3f (goal <= 1.3)\n",
                MedianRatio(large.Fills(), small.Fills()) * kGoods / kLargeCatalogue);
    return true;
}

}  // namespace

int main() {
    const CTempFolder temp;
    const std::string& folder = temp.Path();
    std::string error;
    if (!ShopOfManyGoods().WriteSQLiteFile(folder + "/shop.db", error)) {
        std::fprintf(stderr, "cannot make the shop: %s\n", error.c_str());
        return 1;
    }

    CMemoryDialogHost host;
    CZolvandDlg window(host, folder);
    host.Open(window);
    if (!host.Messages().empty() || window.Database() == nullptr) {
        std::fprintf(stderr, "the window did not open on the shop\n");
        return 1;
    }
    // Chosen from all over the list, as a user picking goods would.
    for (int i = 0; i < kChosen; ++i) {
        host.Select(IDC_GOODS_LIST, (kGoods - kChosen) / kChosen * i);
        host.Press(IDC_MOVE_TO_CHOSEN);
    }

    std::vector<double> fills;
    std::vector<double> bare;
    long long checksum = 0;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        fills.push_back(SecondsOf([&] { window.FillGoodsList(); }));
        bare.push_back(SecondsOf([&] { checksum += ReadAllGoods(*window.Database()); }));
    }
    const int shown = host.List(IDC_GOODS_LIST).GetCount();
    if (shown != kGoods - kChosen || checksum <= 0) {
        std::fprintf(stderr, "wrong fill: %d entries\n", shown);
        return 1;
    }

    const double fill = Median(fills);
    const double reference = Median(bare);
    std::printf("fill of %d goods with %d chosen: %.1f ms; bare statement: %.1f ms\n", kGoods,
                kChosen, fill * 1e3, reference * 1e3);
    std::printf("figure fill_all_goods = %.3f (goal <= 1.2)\n", MedianRatio(fills, bare));
    return PrintFillScale() ? 0 : 1;
}
