/*
 * Shared asset rules: the field list of the asset table with its labels and value lists, the text
 * of a situation code, and the checks that run before an asset is deleted. Both delete checks use
 * one reader, LerRecusasDaExclusao. It raises on an aglutinação link and otherwise returns what
 * the accounting check needs. VerificarExclusaoPreviamente runs that accounting check on its own.
 * VerificarExclusao runs it through a guard the caller holds around its write. The accounting
 * check's date is the asset's earliest configuration start, or its acquisition date when the asset
 * has no configuration.
 */
#include "VexaPatBemRegras.h"

#include "EnErro.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "TVexaServicos.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMTabela.h"
#include "TnDMSQLDataSet.h"
#include "TnSelecao.h"
#include "VexaContabilizacaoMovimento.h"

namespace VexaPatBemRegras {

// Each list is a series of label=code pairs separated by semicolons. A field takes one as its
// Lista, which pairs each stored code with its label.
const QString LISTA_TIPOPATRIMONIO = QStringLiteral("Aquisição=1;Reavaliação=2;Incorporação=3");
const QString LISTA_TIPOLANCAMENTOCONTABIL = QStringLiteral(
    "Lançamento Normal=1;Lançamento Societário=2;Lançamento Fiscal=3;Lançamentos Societário/Fiscal=4");
const QString LISTA_SITUACAO = QStringLiteral("Ativo=0;Perdido=1;Vendido=2;Devolvido=7;Aglutinado=3;"
                                              "Depreciado Fiscal=4;Depreciado Societario=5;Totalmente Depreciado=6");

QList<TnCampoTabela> CamposBem()
{
    // Builds a field from its column name, a UTF-8 label and an optional dictionary. Fields that
    // are given no dictionary get an empty one.
    auto rotulo = [](const char *campo, const char *texto, const char *dicionario = "") {
        return TnCampoTabela{.Campo = QLatin1String(campo),
                             .Rotulo = QString::fromUtf8(texto),
                             .Dicionario = QLatin1String(dicionario)};
    };
    // Fields that need a list, a format or a memo are built first and finished here, then placed
    // among the others below.
    TnCampoTabela tipo = rotulo("TIPOPATRIMONIO", "Tipo");
    tipo.Lista = LISTA_TIPOPATRIMONIO;
    TnCampoTabela quantidade = rotulo("QUANTIDADE", " Quantidade");
    quantidade.FormatoExibicao = quantidade.FormatoEdicao = QStringLiteral("#0");
    TnCampoTabela valor = rotulo("VALOR", "Valor do Bem");
    valor.FormatoExibicao = QStringLiteral("###,###,###.00");
    TnCampoTabela lancamento = rotulo("TIPOLANCAMENTOCONTABIL", "Tipo Contabilização");
    lancamento.Lista = LISTA_TIPOLANCAMENTOCONTABIL;
    TnCampoTabela descricao = rotulo("DESCRISAO", "Descrição");
    descricao.Memo = true;
    TnCampoTabela situacao = rotulo("SITUACAO", "Situação Bem");
    situacao.Lista = LISTA_SITUACAO;
    // CODIGOEMPRESA is the only entry built without rotulo, so it carries a dictionary but no
    // label.
    return {rotulo("CODIGOBEM", "Chave do Lançamento"),
            {.Campo = QStringLiteral("CODIGOEMPRESA"), .Dicionario = QStringLiteral("CODIGOEMPRESA")},
            rotulo("NUMEROBEM", "Número Bem"),
            rotulo("ADICAO", "Adição"),
            rotulo("DATAAQUISICAO", "Data Aquisição", "DICDATA"),
            tipo,
            rotulo("DATAINCORPORACAO", "Data da Incorporação", "DICDATA"),
            quantidade,
            valor,
            // The lookup offers the analytic groups only, which the save accepts.
            {.Campo = QStringLiteral("CODIGOGRUPO"),
             .Dicionario = QStringLiteral("CODIGOGRUPO"),
             .RestricaoLookup = QStringLiteral("TIPO = 2")},
            rotulo("CHAVELCTOFISENT", "Número Lançamento", "CHAVELCTOFISENT"),
            rotulo("NUMEROCHAPEIRA", "Número da Chapeira"),
            rotulo("DATAGARANTIA", "Data Garantia", "DICDATA"),
            lancamento,
            descricao,
            situacao,
            rotulo("DATASITUACAO", "Data da Situação", "DICDATA"),
            rotulo("BEMAGLUTINADO", "Bem Aglutinado", "DICSIMNAO"),
            rotulo("DATAFINALDEPRFISCAL", "Data Final Depreciação Fiscal", "DICDATA"),
            rotulo("DATAFINALDEPRSOCIETARIA", "Data Final Depreciação Societária", "DICDATA")};
}

// Codes 1 to 7 give a prefix followed by the date. For example, code 2 on 10 March 2021 gives
// "Vendido Totalmente em 10/03/2021". Code 0 (Ativo) and any unknown code give an empty string.
QString DescricaoSituacao(int situacao, const QDate &dataSituacao)
{
    QString prefixo;
    switch (situacao) {
    case 1: prefixo = QStringLiteral("Perdido Totalmente em "); break;
    case 2: prefixo = QStringLiteral("Vendido Totalmente em "); break;
    case 3: prefixo = QStringLiteral("Aglutinado em "); break;
    case 4: prefixo = QStringLiteral("Totalmente depreciado Fiscalmente em "); break;
    case 5: prefixo = QStringLiteral("Totalmente depreciado Societariamente em "); break;
    case 6: prefixo = QStringLiteral("Totalmente depreciado em "); break;
    case 7: prefixo = QStringLiteral("Devolvido Totalmente em "); break;
    default: return QString();
    }
    // An invalid date leaves only the prefix, which ends in a space.
    return prefixo + (dataSituacao.isValid() ? dataSituacao.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QDate DataParaVerificacaoDaContabilizacao(qint64 codigoBem, const QDate &dataAquisicao)
{
    // Takes the smallest DATAINICIAL over the asset's PATCFGBEM rows.
    const QVariant v = TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("PATCFGBEM"), QStringLiteral("MIN(DATAINICIAL)"),
        QStringLiteral("CODIGOBEM = ") + Nutil::ValorParaSQL(codigoBem, TTipoValorSQL::Inteiro));
    const QDate d = Nutil::VarToDateDef(v, QDate());
    // When the query gives no usable date, meaning the asset has no configuration yet, the
    // acquisition date is used instead.
    return d.isValid() ? d : dataAquisicao;
}

int PegarCodigoEstabBem()
{
    // Reads the establishment from the external variable gCodigoEstab. Text that is not a number
    // gives 0.
    return int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEstab")), 0));
}

bool PossuiContabilizacaoAposData(int codigoEmpresa, qint64 codigoBem, const QDate &data)
{
    // A nonzero asset code limits the check to allocations of that asset.
    if (codigoBem != 0)
        return VexaContabilizacaoMovimento::PossuiContabilizacao(codigoEmpresa, data, {.Bens = {codigoBem}});
    // With asset code 0, the whole establishment is checked. The company is set on the controller
    // first so that the query runs for that company.
    ControleContabilizacaoPat().SetCodigoEmpresa(codigoEmpresa);
    return ControleContabilizacaoPat().PossuiContabilizacaoAposData(PegarCodigoEstabBem(), data);
}

namespace {

// The merges that forbid the delete, then what the guarded write checks.
TVerificacaoGravacao LerRecusasDaExclusao(qint64 codigoBem, const QDate &dataAquisicao)
{
    // The aglutinação links are checked first, before any accounting lookup. An asset created by
    // an aglutinação raises, and so does an asset that was merged into another. Each message tells
    // the user to cancel the aglutinação.
    if (TVexaServicos::BemOriginadoAglutinacao(codigoBem))
        throw EnErro(QStringLiteral("Não é permitido excluir um bem originado de uma aglutinação. Para exclui-lo "
                                    "cancele a aglutinação"));
    if (TVexaServicos::BemAglutinado(codigoBem))
        throw EnErro(QStringLiteral("Não é permitido excluir um bem que foi aglutinado. Para poder exclui-lo, "
                                    "primeiramente cancele a aglutinação"));
    // No link was found, so this returns the date, this asset's allocations and the message to
    // raise when accounted values exist.
    return {.Data = DataParaVerificacaoDaContabilizacao(codigoBem, dataAquisicao),
            .Alocacoes = {.Bens = {codigoBem}},
            .MensagemContabilizado = QStringLiteral("Não é permitido excluir um bem quando o mesmo possúi valores "
                                                    "contabilizados, primeiramente limpe as contabilizações")};
}

} // namespace

// Raises on an aglutinação link or on accounted values before any write starts.
void VerificarExclusaoPreviamente(qint64 codigoBem, int codigoEmpresa, const QDate &dataAquisicao)
{
    VexaContabilizacaoMovimento::VerificarPreviamente(codigoEmpresa, LerRecusasDaExclusao(codigoBem, dataAquisicao));
}

void VerificarExclusao(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda, qint64 codigoBem,
                       const QDate &dataAquisicao)
{
    // Repeats the same reading through the caller's guard.
    guarda.Verificar(LerRecusasDaExclusao(codigoBem, dataAquisicao));
}

} // namespace VexaPatBemRegras
