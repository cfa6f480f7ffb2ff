#include "TnAction.h"

#include "EnErro.h"
#include "Ndireito.h"
#include "TnSelecao.h"

TnAction::TnAction() = default;
TnAction::~TnAction() = default;

QString TnAction::NomeClasse() const
{
    return Name.startsWith(QLatin1String("act"), Qt::CaseInsensitive) ? Name.mid(3) : Name;
}

void TnAction::Execute()
{
    if (!Enabled)
        return;
    Ndireito::VerificarDireito(*this);
    const QStringList faltam = Selecao().Faltantes(VerificaSelecao);
    if (!faltam.isEmpty())
        throw EnErro(QStringLiteral("Selecione antes de continuar: %1.").arg(faltam.join(QStringLiteral(", "))));
    if (OnExecute)
        OnExecute(this);
}

QList<QPair<QString, QString>> TnActAbrirForm::Mapeamento() const
{
    QHash<QString, QString> destino;
    for (const QString &par : CamposDetalhe.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        if (igual > 0)
            destino.insert(par.left(igual).trimmed().toUpper(), par.mid(igual + 1).trimmed());
    }
    QList<QPair<QString, QString>> r;
    for (const QString &c : CamposMestre.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString campo = c.trimmed();
        r.append({campo, destino.value(campo.toUpper(), campo)});
    }
    return r;
}

TnActAbrirProcesso::TnActAbrirProcesso()
{
    Category = QStringLiteral("Actions Ostrane");
}

TnActAbrirCadastro::TnActAbrirCadastro()
{
    Category = QStringLiteral("Actions Ostrane");
}

TnActionList::TnActionList() = default;
TnActionList::~TnActionList() = default;

TnAction *TnActionList::Add(TnAction *action)
{
    FItens.emplace_back(action);
    return action;
}

TnAction *TnActionList::NovaAction(const TnDM *classe, const TnNotifyAction &onExecute)
{
    auto *a = new TnAction();
    a->Name = QStringLiteral("act") + classe->NomeClasse();
    a->OnExecute = onExecute;
    a->VerificaSelecao = classe->PegarVerificaSelecao();
    return Add(a);
}

TnAction *TnActionList::Find(const QString &nome) const
{
    const QString n = nome.trimmed();
    for (const auto &a : FItens)
        if (a->Name.compare(n, Qt::CaseInsensitive) == 0)
            return a.get();
    return nullptr;
}

TnAction *TnActionList::FindClasse(const QString &nomeClasse) const
{
    return Find(QStringLiteral("act") + nomeClasse.trimmed());
}

QList<TnAction *> TnActionList::Detalhes(const QString &nomePai) const
{
    const quint32 h = Hash(nomePai);
    QList<TnAction *> r;
    for (const auto &a : FItens)
        if (a->FHash == h)
            r.append(a.get());
    return r;
}

quint32 TnActionList::Hash(const QString &texto)
{
    quint32 h = 2166136261u;
    for (const char c : texto.toUpper().toUtf8()) {
        h ^= quint32(quint8(c));
        h *= 16777619u;
    }
    return h;
}
