/*
 * Builds and maintains the item posting table. A fixed list of twelve roles (Papeis) drives the
 * field list, and each role adds an account, a history and a complement field. Their labels come
 * from ROTULOS_PAPEIS at the same index. When the row's company, account and branch change,
 * ConfigurarCampo reads the account's charge type and enables and requires the charge fields only
 * when that type is above 1. FChaveConfig skips the reread while the key stays the same. Saving
 * checks that a new row's account is marked as an asset account in PLANOESPEC and that each filled
 * account in ContasAnaliticas is analytic.
 */
#include "VexaDMTabelaCtbPat_U.h"

#include "EnField.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TVexaDMControleContaCtb.h"
#include "VexaComplementoHistorico.h"
#include "TnClientDataSet.h"
#include "TnField.h"

namespace {

using namespace NcomplementoHistorico;

// The placeholders a complement control offers, from the posting's list; the
// item tables' controls name the asset's description with a capital.
QStringList ItensMarcadores(std::initializer_list<TVarComplemento> marcadores)
{
    QStringList itens;
    // Each placeholder becomes its standard item, except vcDescrBem, which gets a fixed caption
    // followed by its marker.
    for (const TVarComplemento v : marcadores)
        itens << (v == vcDescrBem ? QStringLiteral("Descrição do Bem") + QLatin1Char(' ') + Marcador(v) : Item(v));
    return itens;
}

const QStringList &MarcadoresEncargo()
{
    // Built once on first use and shared by every role given this list.
    static const QStringList m =
        ItensMarcadores({vcCompet, vcData, vcDescrContaCtb, vcChaveLancamento, vcNumeroBem, vcAdicaoBem});
    return m;
}

const QStringList &MarcadoresCusto()
{
    static const QStringList m = ItensMarcadores({vcCompet, vcData, vcDescrContaCtb});
    return m;
}

// Labels of each role's three columns and its account's hint (empty: the common one).
struct TRotulosPapel {
    const char *Conta, *Historico, *Complemento, *DicaConta;
};
// Row i labels role i of Papeis, indexed without a bound check, so both lists must keep the same
// order and the same length of twelve.
const TRotulosPapel ROTULOS_PAPEIS[] = {
    {"Debite Encargo", "Histórico Contábil Débito Encargo", "Complemento Débito Encargo", nullptr},
    {"Credite Encargo", "Histórico Contábil Crédito Encargo", "Complemento Crédito Encargo", nullptr},
    {"Conta Contábil - Reavaliação", "Histórico Contábil - Reavaliação", "Complemento - Reavaliação", nullptr},
    {"Conta Contábil Custo Venda", "Histórico Contábil Custo Venda", "Complemento Custo Venda", nullptr},
    {"Conta Contábil Custo Perda", "Histórico Contábil Custo Perda", "Complemento Custo Perda", nullptr},
    {"Conta Contábil Venda/Perda Encargo", "Histórico Contábil Venda/Perda Encargo", "Complemento Venda/Perda Encargo",
     nullptr},
    {"Conta Contábil Transferência Encargo Filiais", "Histórico Contábil Encargo Transferência",
     "Complemento - Encargo Transferência",
     "Informe a conta contábil transitória para transferência de encargo entre filiais"},
    {"Conta Contábil Transferência Custo Filiais", "Histórico Contábil Custo Transferência",
     "Complemento - Transferência", "Informe a conta contábil transitória para transferência de custo entre filiais"},
    {"Debite PIS", "Histórico Contábil Débito PIS", "Complemento Débito PIS", nullptr},
    {"Debite COFINS", "Histórico Contábil Débito COFINS", "Complemento Débito COFINS", nullptr},
    {"Credite PIS", "Histórico Contábil Crédito PIS", "Complemento Crédito PIS", nullptr},
    {"Credite COFINS", "Histórico Contábil Crédito COFINS", "Complemento Crédito COFINS", nullptr},
};

// Required by the form whatever the account: the account (and the history) of
// the revaluation, the costs of sale and loss, and the two transfer accounts.
bool PapelRequerido(const QString &campo)
{
    // These fields get Requerido true whatever the account's charge type. Every other role field
    // gets no value here, so the charge fields are left to ConfigurarCampo.
    static const QStringList campos = {
        QStringLiteral("CONTACTBREAVCUSTO"),        QStringLiteral("CODIGOHISTCTBREAVCUSTO"),
        QStringLiteral("CONTACTBVENDACUSTO"),       QStringLiteral("CODIGOHISTCTBVENDACUSTO"),
        QStringLiteral("CONTACTBPERDACUSTO"),       QStringLiteral("CODIGOHISTCTBPERDACUSTO"),
        QStringLiteral("CONTACTBTRANSFENCFILIAIS"), QStringLiteral("CONTACTBTRANSFCUSTOFILIAIS")};
    return campos.contains(campo);
}

QList<TnCampoTabela> CamposTabelaCtbPat(TVexaDMTabelaCtbPat *dm)
{
    // Three fixed fields come first, then three per role in Papeis order: 3 + 12 × 3 = 39 fields.
    QList<TnCampoTabela> campos = {
        // The company is the selection's: the form shows the account and branch above the tabs.
        {.Campo = QStringLiteral("CODIGOEMPRESA"), .Visivel = false},
        {.Campo = QStringLiteral("CONTACTB"),
         .Rotulo = QStringLiteral("Conta Contábil"),
         .Dicionario = QStringLiteral("CONTACTBIMOB"),
         .CamposChaveLookup = QStringLiteral("CODIGOEMPRESA;CONTACTB")},
        {.Campo = QStringLiteral("CODIGOESTAB"), .CamposChaveLookup = QStringLiteral("CODIGOEMPRESA;CODIGOESTAB")}};
    const QList<TVexaDMTabelaCtbPat::TPapel> &papeis = TVexaDMTabelaCtbPat::Papeis();
    for (int i = 0; i < papeis.size(); ++i) {
        const TVexaDMTabelaCtbPat::TPapel &p = papeis[i];
        const TRotulosPapel &r = ROTULOS_PAPEIS[i];
        const QString conta = QLatin1String(p.Conta), historico = QLatin1String(p.Historico);
        // For example, the revaluation role's account and history are both required, while for the
        // two transfer roles only the account is.
        campos << TnCampoTabela{.Campo = conta,
                                .Rotulo = QString::fromUtf8(r.Conta),
                                .Dica = r.DicaConta ? QString::fromUtf8(r.DicaConta)
                                                    : QStringLiteral("Informe a conta contábil"),
                                .Dicionario = QStringLiteral("CONTACTB"),
                                .Requerido = PapelRequerido(conta) ? std::optional<bool>(true) : std::nullopt}
               << TnCampoTabela{.Campo = historico,
                                .Rotulo = QString::fromUtf8(r.Historico),
                                .Dica = QStringLiteral("Informe o código do histórico contábil"),
                                .Dicionario = QStringLiteral("CODIGOHISTCTBATIVO"),
                                .Requerido = PapelRequerido(historico) ? std::optional<bool>(true) : std::nullopt}
               << TnCampoTabela{.Campo = QLatin1String(p.Complemento),
                                .Rotulo = QString::fromUtf8(r.Complemento),
                                .Dica = QStringLiteral("Informe o complemento do lançamento contábil")};
    }
    // The account and the branch decide the charge roles when the user leaves them.
    for (TnCampoTabela &c : campos) {
        // Leaving the loss-cost complement posts the row only while the charge write-off
        // complement is disabled. Leaving the COFINS credit complement, the last role's, always
        // posts.
        if (c.Campo == QLatin1String("COMPLHISTCTBPERDACUSTO"))
            c.AoSair = [dm](TnField *) {
                if (!dm->EdFieldEnabled(QStringLiteral("COMPLHISTCTBBAIXAENC")))
                    dm->PostarSeEditando();
            };
        else if (c.Campo == QLatin1String("COMPLHISTCTBCREDITOCOFINS"))
            c.AoSair = [dm](TnField *) { dm->PostarSeEditando(); };
    }
    return campos;
}

} // namespace

// Built once; the order is the column order and must match ROTULOS_PAPEIS. Each entry holds the
// three column names, the tab group, the charge flag and the complement's placeholders.
const QList<TVexaDMTabelaCtbPat::TPapel> &TVexaDMTabelaCtbPat::Papeis()
{
    static const QList<TPapel> papeis = {
        {"CONTACTBDEBENC", "CODIGOHISTCTBDEBENC", "COMPLHISTCTBDEBENC", "Encargos", true, MarcadoresEncargo()},
        {"CONTACTBCREDENC", "CODIGOHISTCTBCREDENC", "COMPLHISTCTBCREDENC", "Encargos", true, MarcadoresEncargo()},
        {"CONTACTBREAVCUSTO", "CODIGOHISTCTBREAVCUSTO", "COMPLHISTCTBREAVCUSTO", "Movimentos", false,
         MarcadoresCusto()},
        {"CONTACTBVENDACUSTO", "CODIGOHISTCTBVENDACUSTO", "COMPLHISTCTBVENDACUSTO", "Movimentos", false,
         ItensMarcadores({vcDescrBem, vcDescrSumaria})},
        {"CONTACTBPERDACUSTO", "CODIGOHISTCTBPERDACUSTO", "COMPLHISTCTBPERDACUSTO", "Movimentos", false,
         ItensMarcadores({vcCompet, vcData, vcDescrSumaria})},
        {"CONTACTBBAIXAENC", "CODIGOHISTCTBBAIXAENC", "COMPLHISTCTBBAIXAENC", "Encargos", true,
         ItensMarcadores({vcCompet, vcData, vcDescrBem, vcChaveLancamento, vcNumeroBem, vcAdicaoBem})},
        {"CONTACTBTRANSFENCFILIAIS", "CODIGOHISTCTBTRANSFENC", "COMPLHISTCTBTRANSFENC", "Encargos", true,
         MarcadoresEncargo()},
        {"CONTACTBTRANSFCUSTOFILIAIS", "CODIGOHISTCTBTRANSFCUSTO", "COMPLHISTCTBTRANSFCUSTO", "Movimentos", false,
         MarcadoresCusto()},
        {"CONTACTBDEBITOPIS", "CODIGOHISTCTBDEBITOPIS", "COMPLHISTCTBDEBITOPIS", "CreditosDACON", false,
         MarcadoresEncargo()},
        {"CONTACTBDEBITOCOFINS", "CODIGOHISTCTBDEBITOCOFINS", "COMPLHISTCTBDEBITOCOFINS", "CreditosDACON", false,
         MarcadoresEncargo()},
        {"CONTACTBCREDITOPIS", "CODIGOHISTCTBCREDITOPIS", "COMPLHISTCTBCREDITOPIS", "CreditosDACON", false,
         MarcadoresEncargo()},
        {"CONTACTBCREDITOCOFINS", "CODIGOHISTCTBCREDITOCOFINS", "COMPLHISTCTBCREDITOCOFINS", "CreditosDACON", false,
         MarcadoresEncargo()},
    };
    return papeis;
}

const QList<TVexaDMTabelaCtbPat::TAba> &TVexaDMTabelaCtbPat::Abas()
{
    // The group names match the Aba values used in Papeis, and the ampersand marks each caption's
    // shortcut key.
    static const QList<TAba> abas = {{"Encargos (&1)", "Encargos", "Encargos"},
                                     {"Movimentos (&2)", "Movimentos", "Movimentos"},
                                     {"DACON (&3)", "CreditosDACON", "Créditos DACON"}};
    return abas;
}

const QStringList &TVexaDMTabelaCtbPat::CamposEncargo()
{
    // CONTACTBTRANSFENCFILIAIS is not among these, so it stays enabled, and it is required through
    // PapelRequerido whatever the charge type.
    static const QStringList campos = {
        QStringLiteral("CONTACTBDEBENC"),        QStringLiteral("CODIGOHISTCTBDEBENC"),
        QStringLiteral("COMPLHISTCTBDEBENC"),    QStringLiteral("CONTACTBCREDENC"),
        QStringLiteral("CODIGOHISTCTBCREDENC"),  QStringLiteral("COMPLHISTCTBCREDENC"),
        QStringLiteral("CONTACTBBAIXAENC"),      QStringLiteral("CODIGOHISTCTBBAIXAENC"),
        QStringLiteral("COMPLHISTCTBBAIXAENC"),  QStringLiteral("CODIGOHISTCTBTRANSFENC"),
        QStringLiteral("COMPLHISTCTBTRANSFENC")};
    return campos;
}

// Also tested is the row's own item account, CONTACTB.
const QStringList &TVexaDMTabelaCtbPat::ContasAnaliticas()
{
    // The PIS and COFINS credit accounts are not tested.
    static const QStringList campos = {
        QStringLiteral("CONTACTB"),           QStringLiteral("CONTACTBBAIXAENC"),
        QStringLiteral("CONTACTBCREDENC"),    QStringLiteral("CONTACTBDEBENC"),
        QStringLiteral("CONTACTBDEBITOCOFINS"), QStringLiteral("CONTACTBDEBITOPIS"),
        QStringLiteral("CONTACTBPERDACUSTO"), QStringLiteral("CONTACTBREAVCUSTO"),
        QStringLiteral("CONTACTBVENDACUSTO"), QStringLiteral("CONTACTBTRANSFCUSTOFILIAIS"),
        QStringLiteral("CONTACTBTRANSFENCFILIAIS")};
    return campos;
}

// Passing this lets the leave handlers capture the module; they run only later, when the user
// leaves those fields.
TVexaDMTabelaCtbPat::TVexaDMTabelaCtbPat(QObject *parent)
    : TnDMTabela({.Tabela = QStringLiteral("TABELACTBPAT"),
                  .Caption = QStringLiteral("Contabilização"),
                  .Selecao = QStringLiteral("CodigoEmpresa"),
                  .Parceiro = QStringLiteral("VexaDCTabelaCtbPat"),
                  .Ordem = QStringLiteral("CODIGOEMPRESA;CONTACTB;CODIGOESTAB"),
                  .PodeAlterarChave = false,
                  .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\10 Cadastros\\10 Contabilização"),
                             .Caption = QStringLiteral("Contabilização"),
                             .Ordem = 10}},
                  .Campos = CamposTabelaCtbPat(this)},
                 parent)
{
    DefAdic().Ordem = QStringLiteral("CodigoEmpresa, ContaCtb, CodigoEstab");
}

void TVexaDMTabelaCtbPat::DataModuleCreate()
{
    TnDMTabela::DataModuleCreate();
    // Clearing the key forces the next ConfigurarCampo to read the account even when the key text
    // matches an earlier one.
    FChaveConfig.clear();
}

void TVexaDMTabelaCtbPat::ConfigurarCampo(TnField *campo)
{
    TnDMTabela::ConfigurarCampo(campo);
    TnClientDataSet *ds = nClientDataSet();
    TnField *empresa = ds->FindField(QStringLiteral("CODIGOEMPRESA"));
    TnField *conta = ds->FindField(QStringLiteral("CONTACTB"));
    TnField *estab = ds->FindField(QStringLiteral("CODIGOESTAB"));
    // Without all three key fields nothing changes, and FEncargoHabilitado keeps its last value,
    // which starts as true.
    if (!empresa || !conta || !estab)
        return;
    // The key is the three values joined as text. An unchanged key skips the lookup below.
    const QString chave = empresa->AsString() + conta->AsString() + estab->AsString();
    if (chave == FChaveConfig)
        return;
    ControleContaCtb().Posicionar(int(empresa->AsInteger()), conta->AsLargeInt());
    // For example, a TipoEncargo of 1 disables the 11 charge fields and makes them optional, while
    // 2 or more enables and requires them.
    FEncargoHabilitado =
        ControleContaCtb().AsInteger(int(empresa->AsInteger()), conta->AsLargeInt(), QStringLiteral("TipoEncargo")) > 1;
    for (const QString &nome : CamposEncargo()) {
        EdEnabledField(nome, FEncargoHabilitado);
        EdRequiredField(nome, FEncargoHabilitado);
    }
    // Stored only after the update, so if a call above throws, the next call tries again.
    FChaveConfig = chave;
}

void TVexaDMTabelaCtbPat::nClientDataSetAfterScroll(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterScroll(ds);
    // Another row may hold another account: its charge roles follow it.
    if (TnField *conta = ds->FindField(QStringLiteral("CONTACTB")))
        ConfigurarCampo(conta);
}

bool TVexaDMTabelaCtbPat::ContaSintetica(int empresa, qint64 conta) const
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select TIPOCONTA from PLANOESPEC where CODIGOEMPRESA = :E and CONTACTB = :C"), {empresa, conta});
    // A TIPOCONTA of "1", after trimming, is synthetic.
    return r.Linhas.isEmpty() || r.Linhas.first().value(0).toString().trimmed() == QLatin1String("1");
}

void TVexaDMTabelaCtbPat::ValidarDado()
{
    TnDMTabela::ValidarDado();
    TnClientDataSet *ds = nClientDataSet();
    const int empresa = int(ds->FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsInteger());
    // Only an insert is checked, since the key cannot be changed on an edit.
    if (ds->State() == dsInsert) {
        TnField *conta = ds->FieldByName(QStringLiteral("CONTACTB"));
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("select CONTAIMOB from PLANOESPEC where CODIGOEMPRESA = :E and CONTACTB = :C"),
            {empresa, conta->AsLargeInt()});
        // A missing chart row gives an empty value, which is rejected just like "0".
        const QString imob = r.Linhas.isEmpty() ? QString() : r.Linhas.first().value(0).toString().trimmed();
        if (imob.isEmpty() || imob == QLatin1String("0"))
            throw EnField(conta->FieldName(), QStringLiteral("A conta contábil deve ser uma conta patrimonial!"), conta);
    }
    // One query per filled account; empty accounts are not tested.
    for (const QString &nome : ContasAnaliticas()) {
        TnField *f = ds->FieldByName(nome);
        if (!f->IsNull() && ContaSintetica(empresa, f->AsLargeInt()))
            throw EnField(f->FieldName(),
                          QStringLiteral("Conta contábil inválida! A conta contábil informada deve ser do tipo "
                                         "analítica!"),
                          f);
    }
}

QString TVexaDMTabelaCtbPat::GetHistorico(const QString &campoHistorico) const
{
    const TnClientDataSet *ds = nClientDataSet();
    const TnField *codigo = ds->FindField(campoHistorico);
    if (!codigo || codigo->IsNull() || codigo->AsString().trimmed().isEmpty())
        return QString();
    // The description the history lookup already brought, when the dataset has it.
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const TnField *f = ds->Fields(i);
        // A lookup matches when its key field is the history field and its result is DescrHistCtb,
        // both compared case-insensitively. An empty lookup value falls through to the query.
        if (f->FieldKind() == fkLookup && f->KeyFields.compare(campoHistorico, Qt::CaseInsensitive) == 0 &&
            f->LookupResultField.compare(QLatin1String("DescrHistCtb"), Qt::CaseInsensitive) == 0 &&
            !f->AsString().isEmpty())
            return Kxsfuncoes_u::SubstituirDic(f->AsString());
    }
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select DESCRHISTCTB from HISTORICOCTB where CODIGOHISTCTB = :C"), {codigo->AsLargeInt()});
    // An unknown code passes an empty text to SubstituirDic.
    return Kxsfuncoes_u::SubstituirDic(r.Linhas.isEmpty() ? QString() : r.Linhas.first().value(0).toString());
}

void TVexaDMTabelaCtbPat::PostarSeEditando()
{
    TnClientDataSet *ds = nClientDataSet();
    // In browse state nothing happens, so a leave handler does no harm when the row was not being
    // edited.
    if (ds->State() == dsEdit || ds->State() == dsInsert)
        ds->Post();
}

VEXA_REGISTRAR_CLASSE(TVexaDMTabelaCtbPat);
