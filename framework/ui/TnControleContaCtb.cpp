/*
 * Binds an account editor either to a dataset field or to a process parameter, and keeps every
 * built editor in a registry that DoCampo and DoParametro search. CriarControleConta checks the
 * binding, registers the editor, reads the value and announces the editor through Avisos. Ler
 * takes the bound code, looks it up in PLANOESPEC for the company given by Empresa, and emits
 * Mudou only when the shown text changes. DefinirTexto turns typed text into an account, writes
 * its code through the parameter panel, the form or the dataset, then calls Ler again.
 */
#include "TnControleContaCtb.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutildb.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"

namespace {

// The built editors, in order of building.
QList<TnControleContaCtb *> &Criados()
{
    // Editors remove themselves in the destructor, so the list never holds a destroyed editor.
    static QList<TnControleContaCtb *> c;
    return c;
}

} // namespace

TnControleContaCtb::TnControleContaCtb(QObject *dono) : QObject(dono)
{
    setObjectName(QStringLiteral("ctrlContaCtb"));
}

TnControleContaCtb::~TnControleContaCtb()
{
    Criados().removeAll(this);
}

TnAvisosContaCtb &TnControleContaCtb::Avisos()
{
    static TnAvisosContaCtb a;
    return a;
}

TnControleContaCtb *TnControleContaCtb::DoCampo(const TnField *campo)
{
    // The latest binding wins.
    for (qsizetype i = Criados().size() - 1; campo && i >= 0; --i)
        if (!Criados().at(i)->FProcesso && Criados().at(i)->FCampo == campo)
            return Criados().at(i);
    return nullptr;
}

TnControleContaCtb *TnControleContaCtb::DoParametro(const TnPowerParamItem *item)
{
    // Only process editors are searched here, so a field editor and a parameter editor never
    // answer for each other; the newest match wins here too.
    for (qsizetype i = Criados().size() - 1; item && i >= 0; --i)
        if (Criados().at(i)->FProcesso && Criados().at(i)->FParam == item)
            return Criados().at(i);
    return nullptr;
}

void TnControleContaCtb::SetForm(TnFormModelo *form)
{
    // A process editor never follows a form, and passing the current form again adds no second
    // connection.
    if (FForm == form || FProcesso)
        return;
    if (FForm)
        disconnect(FForm, nullptr, this, nullptr);
    FForm = form;
    if (FForm)
        connect(FForm, &TnFormModelo::Mudou, this, &TnControleContaCtb::Ler);
}

void TnControleContaCtb::CriarControleConta()
{
    if (FProcesso ? !FParam : !FCampo)
        throw EnErro(FProcesso ? QStringLiteral("Parâmetro da conta contábil não informado")
                               : QStringLiteral("Campo da conta contábil não informado"));
    // On the first build only, a non-process editor without a form takes its parent if that parent
    // is a form model; otherwise the cast gives null and the editor stays without a form.
    if (!FCriado && !FProcesso && !FForm)
        SetForm(qobject_cast<TnFormModelo *>(parent()));
    // A second build keeps a single entry in the registry, but it reads and announces the editor
    // again.
    if (!Criados().contains(this))
        Criados().append(this);
    FCriado = true;
    Ler();
    Q_EMIT Avisos().Criado(this);
}

qint64 TnControleContaCtb::Empresa() const
{
    // Order of choice: the explicit code, then a non-zero pCodigoEmpresa or a non-null
    // CODIGOEMPRESA of the bound row, then the chosen company.
    if (FCodigoEmpresa)
        return FCodigoEmpresa;
    if (FProcesso && FParam) {
        if (const TnPowerParamItem *p = FParam->Painel()->Find(QStringLiteral("pCodigoEmpresa")))
            if (p->AsInteger())
                return p->AsInteger();
    } else if (FCampo && FCampo->DataSet()) {
        if (const TnField *f = FCampo->DataSet()->FindField(QStringLiteral("CODIGOEMPRESA")))
            if (!f->IsNull())
                return f->AsLargeInt();
    }
    return Selecao().CodigoEmpresa();
}

QVariant TnControleContaCtb::ValorAtual() const
{
    if (FProcesso)
        return FParam && !FParam->Vazio() ? QVariant(FParam->AsInteger()) : QVariant();
    if (!FCampo || !FCampo->DataSet() || !FCampo->DataSet()->Active() || FCampo->IsNull())
        return QVariant();
    return FCampo->AsLargeInt();
}

bool TnControleContaCtb::Buscar(const QString &coluna, const QVariant &valor, TConta &conta) const
{
    // Only the two key columns are ever searched; the values are bound.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT CONTACTB, CLASSIFCONTA, DESCRCONTA, CONTAIMOB FROM PLANOESPEC "
                       "WHERE CODIGOEMPRESA = :EMPRESA AND %1 = :VALOR ORDER BY CONTACTB")
            .arg(coluna == QLatin1String("CLASSIFCONTA") ? QStringLiteral("CLASSIFCONTA")
                                                         : QStringLiteral("CONTACTB")),
        QVariantMap{{QStringLiteral("EMPRESA"), Empresa()}, {QStringLiteral("VALOR"), valor}});
    // When several rows match, ORDER BY makes the lowest CONTACTB the answer.
    if (r.Linhas.isEmpty())
        return false;
    const QVariantList &l = r.Linhas.first();
    conta.Codigo = l.at(0).toLongLong();
    conta.Classificacao = l.at(1).toString().trimmed();
    conta.Descricao = l.at(2).toString().trimmed();
    conta.Imobilizado = l.at(3).toString().trimmed() != QLatin1String("0");
    return true;
}

void TnControleContaCtb::Ler()
{
    const QVariant v = ValorAtual();
    TConta c;
    if (v.isNull() || !Buscar(QStringLiteral("CONTACTB"), v, c))
        c = TConta();
    // Mudou fires only when the shown text changes; another code with the same classification and
    // description emits nothing.
    if (c.Classificacao == FClassificacao && c.Descricao == FDescricao)
        return;
    FClassificacao = c.Classificacao;
    FDescricao = c.Descricao;
    Q_EMIT Mudou();
}

void TnControleContaCtb::Mostrar(const QString &erro)
{
    // The text is stored first, so UltimoErro holds it whether or not the dialog can be shown.
    FErro = erro;
    try {
        Ndialogs::nMessageDlg(erro, TnTipoDialogo::Erro, {QStringLiteral("Ok")});
    } catch (const EnErro &) {
        // No responder to show it: the text stays in UltimoErro.
    }
}

bool TnControleContaCtb::DefinirTexto(const QString &texto)
{
    if (!FCriado)
        CriarControleConta();
    FErro.clear();
    const QString t = texto.trimmed();
    QString valor;
    if (!t.isEmpty()) {
        TConta c;
        bool numero = false;
        const qint64 codigo = t.toLongLong(&numero);
        // The text is tried as a classification first, and as a code only when the whole text is
        // an integer: "1.1.01" is tried once, while "123" is tried as classification "123" and
        // then as code 123.
        if (!Buscar(QStringLiteral("CLASSIFCONTA"), t, c) && !(numero && Buscar(QStringLiteral("CONTACTB"), codigo, c))) {
            Mostrar(QStringLiteral("Conta contábil não encontrada: %1").arg(t));
            return false;
        }
        if (FPatrimonial && !c.Imobilizado) {
            Mostrar(QStringLiteral("A conta contábil %1 não é uma conta do imobilizado!").arg(c.Classificacao));
            return false;
        }
        valor = QString::number(c.Codigo);
    }
    // An empty text reaches this point with an empty valor, which clears the account.
    if (FProcesso) {
        FParam->Painel()->AlterarPeloUsuario(FParam->Alias(), valor);
    } else if (FForm && FForm->Editor(FCampo->FieldName())) {
        if (!FForm->DefinirTexto(FCampo->FieldName(), valor)) {
            FErro = FForm->UltimoErro();
            return false;
        }
    } else {
        try {
            TnClientDataSet *ds = FCampo->DataSet();
            // A dataset in browse state is put into edit, or gets a new row when it is empty,
            // before the text is set.
            if (ds->State() == dsBrowse) {
                if (ds->IsEmpty())
                    ds->Append();
                else
                    ds->Edit();
            }
            FCampo->SetText(valor);
        } catch (const EnErro &e) {
            Mostrar(e.Mensagem());
            return false;
        }
    }
    Ler();
    return true;
}
