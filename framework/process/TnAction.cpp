/*
 * Actions run their handler after the rights and selection checks. Form-opening actions read the
 * master row through the CamposMestre/CamposDetalhe mapping, from a dataset's fields or else the
 * owning process's parameters, and pass the new instance to one shared exhibitor. The list owns
 * its actions, finds them by name ignoring case and links details to parents by a hash of the
 * parent's name.
 */
#include "TnAction.h"

#include "EnErro.h"
#include "Ndireito.h"
#include "Nprocesso.h"
#include "Nutilform.h"
#include "PrepararDM.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"

#include <QHash>

TnAction::TnAction() = default;
TnAction::~TnAction() = default;

QString TnAction::NomeClasse() const
{
    if (const QString classe = Opcoes.value(QStringLiteral("Classe")).toString(); !classe.isEmpty())
        return classe;
    // "actTVexaDMPatBem" gives "TVexaDMPatBem", the prefix matched in any case; a name without it
    // is returned as is.
    return Name.startsWith(QLatin1String("act"), Qt::CaseInsensitive) ? Name.mid(3) : Name;
}

void TnAction::VerificarExecucao() const
{
    Ndireito::VerificarDireito(*this);
    // Reached only once the rights check has passed; every missing selection name goes into one
    // message.
    const QStringList faltam = Selecao().Faltantes(VerificaSelecao);
    if (!faltam.isEmpty())
        throw EnErro(QStringLiteral("Selecione antes de continuar: %1.").arg(faltam.join(QStringLiteral(", "))));
}

void TnAction::Execute()
{
    if (!Enabled)
        return;
    VerificarExecucao();
    if (OnExecute)
        OnExecute(this);
}

namespace {

// One exhibitor for all form-opening actions, created on first use and replaced by SetExibidor.
TnActAbrirForm::TnExibidor &Exibidor()
{
    static TnActAbrirForm::TnExibidor e;
    return e;
}

} // namespace

QList<QPair<QString, QString>> TnActAbrirForm::Mapeamento() const
{
    QHash<QString, QString> porNome;
    QStringList porPosicao;
    // "NAME=target" entries are keyed by the upper-cased name; other non-blank entries are
    // positional, an entry starting with "=" among them.
    for (const QString &item : CamposDetalhe.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype igual = item.indexOf(QLatin1Char('='));
        if (igual > 0)
            porNome.insert(item.left(igual).trimmed().toUpper(), item.mid(igual + 1).trimmed());
        else if (!item.trimmed().isEmpty())
            porPosicao << item.trimmed();
    }
    QList<QPair<QString, QString>> r;
    const QStringList mestres = CamposMestre.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < mestres.size(); ++i) {
        const QString campo = mestres.at(i).trimmed();
        QString destino = porNome.value(campo.toUpper());
        // Positional targets apply only when there is no named pair. With CamposMestre
        // "CODIGOEMPRESA;CODIGOBEM", "pEmp;pBem" gives pEmp and pBem, while "CODIGOBEM=pBem" gives
        // CODIGOEMPRESA and pBem.
        if (destino.isEmpty())
            destino = porNome.isEmpty() && i < porPosicao.size() ? porPosicao.at(i) : campo;
        r.append({campo, destino});
    }
    return r;
}

TnClientDataSet *TnActAbrirForm::DataSetDoMestre() const
{
    if (Mestre)
        return Mestre;
    if (Dono && !DataSetMestre.trimmed().isEmpty())
        return Dono->Componente<TnClientDataSet>(DataSetMestre.trimmed());
    return nullptr;
}

QList<QPair<QString, QVariant>> TnActAbrirForm::ValoresMestre() const
{
    TnClientDataSet *ds = DataSetDoMestre();
    if (!ds) {
        // Without a dataset, the master fields name parameters of the owning process, looked up
        // with Find.
        auto *processo = qobject_cast<TnDMPowerParam *>(Dono);
        if (!processo)
            throw EnErro(QStringLiteral("%1: sem conjunto de dados mestre.").arg(Name));
        QList<QPair<QString, QVariant>> r;
        for (const auto &[parametro, destino] : Mapeamento()) {
            const TnPowerParamItem *item = processo->npqPowerParam->Find(parametro);
            if (!item)
                throw EnErro(QStringLiteral("%1: campo não encontrado: %2").arg(Name, parametro));
            r.append({destino, item->Valor()});
        }
        return r;
    }
    // Checked before any field is read, so a closed or empty master fails with one message.
    if (!ds->Active() || ds->IsEmpty())
        throw EnErro(QStringLiteral("Nenhum registro selecionado."));
    QList<QPair<QString, QVariant>> r;
    for (const auto &[campo, destino] : Mapeamento()) {
        TnField *f = ds->FindField(campo);
        if (!f)
            throw EnErro(QStringLiteral("%1: campo não encontrado: %2").arg(Name, campo));
        r.append({destino, f->Value()});
    }
    return r;
}

void TnActAbrirForm::Execute()
{
    if (!Enabled)
        return;
    VerificarExecucao();
    // Unlike TnAction::Execute, a missing handler still does something: the action opens its
    // target itself.
    if (OnExecute)
        OnExecute(this);
    else
        Abrir();
}

void TnActAbrirForm::SetExibidor(TnExibidor exibidor)
{
    Exibidor() = std::move(exibidor);
}

void TnActAbrirForm::Exibir(TnActAbrirForm &acao, TnDM *instancia)
{
    if (Exibidor())
        Exibidor()(acao, instancia);
}

TnActAbrirProcesso::TnActAbrirProcesso()
{
    Category = QStringLiteral("Actions Ostrane");
}

TnDM *TnActAbrirProcesso::Abrir()
{
    // The right and the master values come first, so a refusal or a missing field throws before
    // any instance is created.
    Ndireito::VerificarAbrirClasse(ClasseAbrir);
    const auto valores = ValoresMestre();
    auto *dm = qobject_cast<TnDMPowerParam *>(Nutilform::CriarDM(ClasseAbrir, QString(), Name));
    if (!dm)
        throw EnErro(QStringLiteral("%1 não é um processo.").arg(ClasseAbrir));
    // The form model first (it loads the user's last values), so the master's
    // values are the ones kept.
    if (!dm->TemForm())
        dm->CriarForm();
    for (const auto &[alias, valor] : valores)
        dm->Param(alias)->SetValor(valor);
    Exibir(*this, dm);
    // Runs only after the instance has been handed to the exhibitor.
    if (ExecutarAoAbrir)
        Nprocesso::ExecutarProcesso(*dm);
    return dm;
}

TnActAbrirCadastro::TnActAbrirCadastro()
{
    Category = QStringLiteral("Actions Ostrane");
}

TnDM *TnActAbrirCadastro::Abrir()
{
    Ndireito::VerificarAbrirClasse(ClasseAbrir);
    QVariantList filtros;
    // Filters alternate name and value: ("CODIGOBEM", 7) becomes ["CODIGOBEM", 7].
    for (const auto &[campo, valor] : ValoresMestre())
        filtros << campo << valor;
    TnDMClientDataSet *dm = Nutildb::PrepararDM(ClasseAbrir, Name, filtros);
    if (!dm)
        throw EnErro(QStringLiteral("%1 não é um cadastro.").arg(ClasseAbrir));
    Exibir(*this, dm);
    return dm;
}

TnActionList::TnActionList() = default;
TnActionList::~TnActionList() = default;

TnAction *TnActionList::Add(TnAction *action)
{
    // The list owns the action from here; duplicate names are accepted, and lookups return the
    // first.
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
    // Only hashes are compared. An empty name hashes to the FNV offset basis, not 0, so actions
    // without a parent link are never returned.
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
        // Bytes go through quint8 so that non-ASCII UTF-8 bytes are not sign-extended where char
        // is signed.
        h ^= quint32(quint8(c));
        h *= 16777619u;
    }
    return h;
}
