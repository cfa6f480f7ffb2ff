#include "VexaPatBemRegras.h"

#include "EnErro.h"
#include "Nutil.h"
#include "NutilSQL.h"
#include "TVexaServicos.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMClientDataSet.h"
#include "TnDMSQLDataSet.h"
#include "TnDefinicaoCampo.h"
#include "TnSelecao.h"

namespace VexaPatBemRegras {

const QString LISTA_TIPOPATRIMONIO = QStringLiteral("Aquisição=1;Reavaliação=2;Incorporação=3");
const QString LISTA_TIPOLANCAMENTOCONTABIL = QStringLiteral(
    "Lançamento Normal=1;Lançamento Societário=2;Lançamento Fiscal=3;Lançamentos Societário/Fiscal=4");
const QString LISTA_SITUACAO = QStringLiteral("Ativo=0;Perdido=1;Vendido=2;Devolvido=7;Aglutinado=3;"
                                              "Depreciado Fiscal=4;Depreciado Societario=5;Totalmente Depreciado=6");

void DefinirCampos(TnDMClientDataSet &dm)
{
    auto rotulo = [&dm](const char *campo, const char *texto) -> TnDefinicaoCampo & {
        TnDefinicaoCampo &d = dm.Definir(QString::fromLatin1(campo));
        d.Rotulo = QString::fromUtf8(texto);
        d.DefinirLocal(QStringLiteral("DisplayLabel"));
        return d;
    };
    rotulo("CODIGOBEM", "Chave do Lançamento");
    dm.Definir(QStringLiteral("CODIGOEMPRESA")).Dicionario = QStringLiteral("CODIGOEMPRESA");
    rotulo("NUMEROBEM", "Número Bem");
    rotulo("ADICAO", "Adição");
    rotulo("DATAAQUISICAO", "Data Aquisição").Dicionario = QStringLiteral("DICDATA");
    rotulo("TIPOPATRIMONIO", "Tipo").Lista = LISTA_TIPOPATRIMONIO;
    rotulo("DATAINCORPORACAO", "Data da Incorporação").Dicionario = QStringLiteral("DICDATA");
    auto &quantidade = rotulo("QUANTIDADE", " Quantidade");
    quantidade.FormatoExibicao = QStringLiteral("#0");
    quantidade.FormatoEdicao = QStringLiteral("#0");
    rotulo("VALOR", "Valor do Bem").FormatoExibicao = QStringLiteral("###,###,###.00");
    dm.Definir(QStringLiteral("CODIGOGRUPO")).Dicionario = QStringLiteral("CODIGOGRUPO");
    rotulo("CHAVELCTOFISENT", "Número Lançamento").Dicionario = QStringLiteral("CHAVELCTOFISENT");
    rotulo("NUMEROCHAPEIRA", "Número da Chapeira");
    rotulo("DATAGARANTIA", "Data Garantia").Dicionario = QStringLiteral("DICDATA");
    rotulo("TIPOLANCAMENTOCONTABIL", "Tipo Contabilização").Lista = LISTA_TIPOLANCAMENTOCONTABIL;
    rotulo("DESCRISAO", "Descrição").Memo = true;
    rotulo("SITUACAO", "Situação Bem").Lista = LISTA_SITUACAO;
    rotulo("DATASITUACAO", "Data da Situação").Dicionario = QStringLiteral("DICDATA");
    rotulo("BEMAGLUTINADO", "Bem Aglutinado").Dicionario = QStringLiteral("DICSIMNAO");
    rotulo("DATAFINALDEPRFISCAL", "Data Final Depreciação Fiscal").Dicionario = QStringLiteral("DICDATA");
    rotulo("DATAFINALDEPRSOCIETARIA", "Data Final Depreciação Societária").Dicionario = QStringLiteral("DICDATA");
}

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
    return prefixo + (dataSituacao.isValid() ? dataSituacao.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QDate DataParaVerificacaoDaContabilizacao(qint64 codigoBem, const QDate &dataAquisicao)
{
    const QVariant v = TnDMSQLDataSet::PegarValorCampo(
        QStringLiteral("PATCFGBEM"), QStringLiteral("MIN(DATAINICIAL)"),
        QStringLiteral("CODIGOBEM = ") + Nutil::ValorParaSQL(codigoBem, TTipoValorSQL::Inteiro));
    const QDate d = Nutil::VarToDateDef(v, QDate());
    return d.isValid() ? d : dataAquisicao;
}

int PegarCodigoEstabBem()
{
    return int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEstab")), 0));
}

bool PossuiContabilizacaoAposData(int codigoEmpresa, const QDate &data)
{
    ControleContabilizacaoPat().SetCodigoEmpresa(codigoEmpresa);
    return ControleContabilizacaoPat().PossuiContabilizacaoAposData(PegarCodigoEstabBem(), data);
}

void VerificarExclusao(qint64 codigoBem, int codigoEmpresa, const QDate &dataAquisicao)
{
    if (TVexaServicos::BemOriginadoAglutinacao(codigoBem))
        throw EnErro(QStringLiteral("Não é permitido excluir um bem originado de uma aglutinação. Para exclui-lo "
                                    "cancele a aglutinação"));
    if (TVexaServicos::BemAglutinado(codigoBem))
        throw EnErro(QStringLiteral("Não é permitido excluir um bem que foi aglutinado. Para poder exclui-lo, "
                                    "primeiramente cancele a aglutinação"));
    if (PossuiContabilizacaoAposData(codigoEmpresa, DataParaVerificacaoDaContabilizacao(codigoBem, dataAquisicao)))
        throw EnErro(QStringLiteral("Não é permitido excluir um bem quando o mesmo possúi valores contabilizados, "
                                    "primeiramente limpe as contabilizações"));
}

} // namespace VexaPatBemRegras
