/*
 * Copies the origin company's accounting tables (PATTABELACTB) and their entry lines
 * (PATTABELACTBLCTO) to each selected target company that is set up in the asset module.
 * ValidarDado checks the origin and asks for confirmation. Executar then walks the target
 * companies. For each one it first lists, under that company's message node, the origin's asset
 * accounts missing from the target's chart, then runs the two copy statements that MontarCopia
 * builds from the TCopia descriptions. FNoEmpresa and FNoNaoEncontrado hold the current company's
 * message nodes; they are reset for each company and cleared at the end, together with the company
 * dataset.
 */
#include "VexaDPDuplicarTabelaContabil_U.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Kxsfuncoes_u.h"
#include "NutilSQL.h"
#include "Nutildb.h"
#include "Nutilfiltro_u.h"
#include "Nutilform.h"
#include "Nutilinclusao.h"
#include "TMergeUpsert.h"
#include "TResultadoSQL.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaTabelaCtb.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPDuplicarTabelaContabil);

namespace
{

// Warnings of missing accounts are written whenever their text passes this size.
constexpr int TAMANHO_AVISO = 250;

// What a copy statement is made of.
struct TCopia {
    // Target table of the copy, aliased DEST in the built statement.
    const char *Tabela;
    // Columns inserted, in the same order as Valores.
    const char *Colunas;
    // Source query: %1 is the target company (cast so every row carries it), %2 the origin company
    // and %3 the account filter; rows whose CONTACTB is absent from the target's PLANOESPEC are
    // left out.
    const char *Select;
    // Matches a target row to a source row on the table's key columns.
    const char *Condicao;
    const char *Valores;
    // Update list for the MERGE form, reading the source alias ORI; it is used only with Alterar
    // no Destino.
    const char *Merge;
    // The same update in upsert form, reading EXCLUDED, the row proposed to PostgreSQL's ON
    // CONFLICT.
    const char *Upsert;
    // Name of the key constraint the upsert conflicts on.
    const char *Restricao;
};

// Tables are keyed by company and account; only the description is updated.
const TCopia COPIA_TABELA = {
    "PATTABELACTB",
    "CODIGOEMPRESA, CONTACTB, DESCRISAO",
    "select cast(%1 as integer) CODIGOEMPRESA, T.CONTACTB, T.DESCRISAO FROM PATTABELACTB T WHERE T.CODIGOEMPRESA = "
    "%2  %3 and exists(select P.contactb from planoespec P where P.codigoempresa = %1 and P.CONTACTB = T.CONTACTB)",
    "DEST.CODIGOEMPRESA = ORI.CODIGOEMPRESA and DEST.CONTACTB = ORI.CONTACTB ",
    "ORI.CODIGOEMPRESA, ORI.CONTACTB, ORI.DESCRISAO",
    "DESCRISAO = ORI.DESCRISAO",
    "DESCRISAO = EXCLUDED.DESCRISAO",
    "PKPATTABELACTB",
};

// Entry lines are keyed by company, account and SEQ; every other copied column is updated.
const TCopia COPIA_LANCAMENTOS = {
    "PATTABELACTBLCTO",
    "CODIGOEMPRESA, CONTACTB, SEQ, CODIGOESTAB, TIPOLANCAMENTO, NATUREZA, CONTACTBLCTO, CODIGOHISTCTB, COMPLHISTCTB, "
    "LOTE, REGRAVALORLCTOCTB",
    "SELECT cast(%1 as integer) CODIGOEMPRESA, T.CONTACTB, T.SEQ, T.CODIGOESTAB, T.TIPOLANCAMENTO, T.NATUREZA, "
    "T.CONTACTBLCTO, T.CODIGOHISTCTB, T.COMPLHISTCTB, T.LOTE, T.REGRAVALORLCTOCTB FROM PATTABELACTBLCTO T WHERE "
    "T.CODIGOEMPRESA = %2  %3 and exists(select P.contactb from planoespec P where P.codigoempresa = %1 and "
    "P.CONTACTB = T.CONTACTB)",
    "DEST.CODIGOEMPRESA = ORI.CODIGOEMPRESA and DEST.CONTACTB = ORI.CONTACTB and DEST.SEQ = ORI.SEQ ",
    "ORI.CODIGOEMPRESA, ORI.CONTACTB, ORI.SEQ, ORI.CODIGOESTAB, ORI.TIPOLANCAMENTO, ORI.NATUREZA, ORI.CONTACTBLCTO, "
    "ORI.CODIGOHISTCTB, ORI.COMPLHISTCTB, ORI.LOTE, ORI.REGRAVALORLCTOCTB",
    "CODIGOESTAB = ORI.CODIGOESTAB, TIPOLANCAMENTO = ORI.TIPOLANCAMENTO, NATUREZA = ORI. NATUREZA, CONTACTBLCTO = "
    "ORI.CONTACTBLCTO, CODIGOHISTCTB = ORI.CODIGOHISTCTB, COMPLHISTCTB = ORI.COMPLHISTCTB, LOTE = ORI.LOTE, "
    "REGRAVALORLCTOCTB = ORI.REGRAVALORLCTOCTB",
    "CODIGOESTAB = EXCLUDED.CODIGOESTAB, TIPOLANCAMENTO = EXCLUDED.TIPOLANCAMENTO, NATUREZA = EXCLUDED. NATUREZA, "
    "CONTACTBLCTO = EXCLUDED.CONTACTBLCTO, CODIGOHISTCTB = EXCLUDED.CODIGOHISTCTB, COMPLHISTCTB = "
    "EXCLUDED.COMPLHISTCTB, LOTE = EXCLUDED.LOTE, REGRAVALORLCTOCTB = EXCLUDED.REGRAVALORLCTOCTB ",
    "PKPATTABELACTBLCTO",
};

QString SQL(const char *texto)
{
    // The statement texts are plain ASCII, so Latin-1 reads them unchanged.
    return QString::fromLatin1(texto);
}

} // namespace

// pAlterarTabelaDestino defaults to "0" (Não), and only the origin company and that flag are
// required.
TVexaDPDuplicarTabelaContabil::TVexaDPDuplicarTabelaContabil(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Duplicar Tabela Contábil"),
           .Acoes = {{.Categoria = QStringLiteral("20 Cadastros\\30 Contabilização"),
                      .Caption = QStringLiteral("Duplicar Tabela Contábil"),
                      .Ordem = 20,
                      .Http = true}},
           .Parametros = {Nparametros::Codigo(&FParams.pCodigoEmpresaOri,
                                              {.Alias = QStringLiteral("pCodigoEmpresaOri"),
                                               .Caption = QStringLiteral("Empresa Origem"),
                                               .Requerido = true,
                                               .Dica = QStringLiteral("Informe o código da empresa de origem"),
                                               .Dicionario = QStringLiteral("CODIGOEMPRESA"),
                                               .Invalido = QStringLiteral("Empresa Origem inválida: %1")}),
                          Nparametros::Selecao(&FParams.pContaCtb,
                                               {.Alias = QStringLiteral("pContaCtb"), .Dicionario = QStringLiteral("CONTACTB")}),
                          Nparametros::Empresas(&FParams.pCodigoEmpresaDest,
                                                {.Alias = QStringLiteral("pCodigoEmpresaDest"),
                                                 .Caption = QStringLiteral("Empresa Destino"),
                                                 .Dica = QStringLiteral("Informe o código da empresa de destino")}),
                          Nparametros::SimNao(&FParams.pAlterarTabelaDestino,
                                              {.Alias = QStringLiteral("pAlterarTabelaDestino"),
                                               .Caption = QStringLiteral("Alterar no Destino"),
                                               .Requerido = true,
                                               .Padrao = QStringLiteral("0"),
                                               .Dica = QStringLiteral(
                                                   "Informe sim para alterar as tabelas no destino caso as mesmas já existam")})}},
          parent)
{
}

TVexaDPDuplicarTabelaContabil::~TVexaDPDuplicarTabelaContabil() = default;

void TVexaDPDuplicarTabelaContabil::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // Makes the message tree visible; per-company results and missing-account warnings go there.
    GetMsgTreeLista()->SetMsgTreeExibir(true);
}

int TVexaDPDuplicarTabelaContabil::EmpresaOrigem() const
{
    // Zero or negative codes are rejected as a parameter error before any query binds them.
    if (FParams.pCodigoEmpresaOri <= 0)
        throw EnParam(QStringLiteral("pCodigoEmpresaOri"),
                      QStringLiteral("Empresa Origem inválida: ") + QString::number(FParams.pCodigoEmpresaOri));
    return FParams.pCodigoEmpresaOri;
}

void TVexaDPDuplicarTabelaContabil::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // Checked before the confirmation, so a bad origin fails without asking the user.
    EmpresaOrigem();
    // Declining raises an error, so Executar never runs.
    if (!VexaTabelaCtb::Confirmar(
            *this,
            QStringLiteral("Você está prestes a duplicar as tabelas contábeis. Lembre-se que não há como desfazer "
                           "as alterações sem um Backup do banco de dados. Deseja realmente continuar?")))
        throw EnErro(QStringLiteral("Cancelado pelo usuário!"));
}

void TVexaDPDuplicarTabelaContabil::Executar()
{
    TnDMPowerParam::Executar();
    CarregarEmpresasDestino();
    TnClientDataSet &empresas = *cdsEmpDestino;
    // The warning header node is cleared for each company, so missing accounts are listed under
    // the current company's node and not under the previous one.
    for (empresas.First(); !empresas.Eof(); empresas.Next()) {
        const int destino = FMapperEmpDest.codigoempresa->AsInteger();
        FNoEmpresa = GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, Kxsfuncoes_u::CriarTextoItemEmpresa(empresas));
        FNoNaoEncontrado = nullptr;
        // This pass only reports; the copy statements skip those accounts themselves through their
        // exists() test.
        VerificarContasNaoExistentes(destino);
        DuplicarTabelasNoDestino(destino);
        // Added only after both statements ran; an exception in them leaves the loop before this
        // line.
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Concluído"), FNoEmpresa);
    }
    FNoEmpresa = nullptr;
    FNoNaoEncontrado = nullptr;
    // The nodes and the dataset belong to a single run and are dropped at its end.
    cdsEmpDestino.reset();
}

void TVexaDPDuplicarTabelaContabil::CarregarEmpresasDestino()
{
    const QString destinos = FParams.pCodigoEmpresaDest.trimmed();
    // The origin company is never a target, even when its code is in the destination list.
    QString condicao = QStringLiteral("E.Codigoempresa <> :pCodigoEmpresaOri");
    // Without a destination list, every other configured company is a target.
    if (!destinos.isEmpty())
        condicao += Nutilinclusao::FilterInterval(QStringLiteral("E.CodigoEmpresa"), destinos);
    // The join keeps only companies with a CFGEMPRESAPAT row; :pCodigoEmpresaOri is bound to
    // EmpresaOrigem().
    cdsEmpDestino.reset(Nutildb::ExecutarSQL(
        QStringLiteral("select E.codigoempresa, E.NOMEEMPRESA from empresa E  JOIN CFGEMPRESAPAT C    ON "
                       "E.CODIGOEMPRESA = C.CODIGOEMPRESA  where %1 order by E.codigoempresa")
            .arg(condicao),
        {EmpresaOrigem()}));
    Nfieldmapper_u::FieldMapper().MapearFields(cdsEmpDestino.get(), FMapperEmpDest);
    // With no target the warning is shown and Executar's loop runs zero times.
    if (cdsEmpDestino->IsEmpty())
        GetMsgTreeLista()->MsgTree(
            ntMsgAviso, QStringLiteral("A empresa Destino selecionada não está configurada no Módulo Patrimonial"));
}

void TVexaDPDuplicarTabelaContabil::VerificarContasNaoExistentes(int empresaDestino)
{
    // Lists, in account order, the origin's accounts flagged CONTAIMOB = '1' and within pContaCtb
    // that the target's PLANOESPEC lacks.
    const TResultadoSQL contas = Nutildb::ConsultarSQL(
        QStringLiteral("select D.CONTACTB from PLANOESPEC D where D.CODIGOEMPRESA = :pCodigoEmpresaOri ") +
            Nutilfiltro_u::FiltroInclusion(QStringLiteral("D.CONTACTB"),
                                           FParams.pContaCtb) +
            QStringLiteral("and D.CONTAIMOB = ") + Nutil::ValorParaSQL(QStringLiteral("1"), TTipoValorSQL::Texto) +
            QStringLiteral(" and not exists(select O.CONTACTB from PLANOESPEC O where O.CODIGOEMPRESA = "
                           ":pCodigoEmpresaDest and O.CONTACTB = D.CONTACTB) order by D.CONTACTB "),
        {EmpresaOrigem(), empresaDestino});
    QString texto;
    for (const QVariantList &linha : contas.Linhas) {
        texto += (texto.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(linha.at(0).toLongLong());
        // Each account is appended before the check, so a chunk ends at the first account that
        // takes the text past 250 characters: with ten-character codes and ", " separators, 22
        // accounts give 12 × 22 − 2 = 262 characters.
        if (texto.size() > TAMANHO_AVISO) {
            EscreverContasNaoEncontradas(texto);
            texto.clear();
        }
    }
    // The remainder under the limit is written last; nothing at all is written when no account is
    // missing.
    if (!texto.isEmpty())
        EscreverContasNaoEncontradas(texto);
}

void TVexaDPDuplicarTabelaContabil::EscreverContasNaoEncontradas(const QString &texto)
{
    TnMsgTreeLista *arvore = GetMsgTreeLista();
    // The header is created lazily, once per company because Executar resets it, so a company with
    // no missing accounts gets no header.
    if (!FNoNaoEncontrado)
        FNoNaoEncontrado = arvore->MsgTree(
            ntMsgAviso, QStringLiteral("Contas não encontradas no destino, as mesmas foram ignoradas: "), FNoEmpresa);
    arvore->MsgTree(ntMsgAviso, texto, FNoNaoEncontrado);
}

namespace
{

QString MontarCopia(const TCopia &c, int empresaDestino, int empresaOrigem, const QString &contas, bool alterar)
{
    const QString destino = Nutil::ValorParaSQL(empresaDestino, TTipoValorSQL::Inteiro);
    // %1 occurs twice in Select, and arg fills both occurrences with the target company.
    const QString select = SQL(c.Select).arg(destino, Nutil::ValorParaSQL(empresaOrigem, TTipoValorSQL::Inteiro),
                                             Nutilfiltro_u::FiltroInclusion(QStringLiteral("CONTACTB"), contas));
    TMergeUpsert m;
    m.getComum(SQL(c.Tabela), QStringLiteral("DEST"), SQL(c.Colunas), select, QStringLiteral("ORI"), SQL(c.Condicao),
               SQL(c.Valores));
    // Without Alterar no Destino both update lists are passed empty, leaving only the insertion of
    // rows the target lacks.
    m.getMerge(alterar ? SQL(c.Merge) : QString());
    m.getUpsert(alterar ? SQL(c.Upsert) : QString(), SQL(c.Restricao));
    return m.toSQL();
}

} // namespace

QString TVexaDPDuplicarTabelaContabil::GetSQLInsertPatTabelaCtb(int empresaDestino) const
{
    return MontarCopia(COPIA_TABELA, empresaDestino, EmpresaOrigem(), FParams.pContaCtb,
                       FParams.pAlterarTabelaDestino);
}

QString TVexaDPDuplicarTabelaContabil::GetSQLInsertPatTabelaCtbLcto(int empresaDestino) const
{
    return MontarCopia(COPIA_LANCAMENTOS, empresaDestino, EmpresaOrigem(),
                       FParams.pContaCtb, FParams.pAlterarTabelaDestino);
}

void TVexaDPDuplicarTabelaContabil::DuplicarTabelasNoDestino(int empresaDestino)
{
    // Tables go before their entry lines; both use the same account filter and target company.
    Nutildb::ExecutarSQLDireto(GetSQLInsertPatTabelaCtb(empresaDestino));
    Nutildb::ExecutarSQLDireto(GetSQLInsertPatTabelaCtbLcto(empresaDestino));
}
