#include "SimBalance.h"

#include "Texts.h"
#include "ValueKinds.h"

namespace SimBalance {

QString text(const std::optional<EasyUIDataGrid<MobileCartHistore>> &page)
{
    const QString label = Texts::text(QStringLiteral("sim_balance"));
    if (!page || page->total < 1 || page->rows.isEmpty())
        return Texts::text(QStringLiteral("balance_no")).arg(label);

    // Single precision with six decimals: 12.5 shows as 12.500000.
    const float balance = float(ValueKinds::real(page->rows.constFirst().fBalance));
    if (balance > 0)
        return label + QString::number(double(balance), 'f', 6);
    // 0 - balance, not -balance: a balance of 0 owes "0", not "-0".
    return Texts::text(QStringLiteral("balance_info")).arg(label, QString::number(double(0.0f - balance)));
}

QString noNumberText()
{
    return Texts::text(QStringLiteral("noO")).arg(Texts::text(QStringLiteral("sim_balance")));
}

} // namespace SimBalance
