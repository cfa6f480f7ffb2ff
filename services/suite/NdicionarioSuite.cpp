// The dictionary entries of the columns of the suite's other modules: the
// company, branch, account, cost centre, history, user and action lookups and the
// fiscal kinds.
#include "Nutildicionario.h"

namespace {

TnEntradaDicionario Consulta(const char *nome, const QString &rotulo, const char *classe, const char *chave,
                             const char *resultado, const QString &filtro = QString())
{
    return {.Nome = QLatin1String(nome),
            .Tipo = ftLargeint,
            .Rotulo = rotulo,
            .ClasseLookup = QLatin1String(classe),
            .CamposChaveLookup = QLatin1String(chave),
            .CampoResultadoLookup = QLatin1String(resultado),
            .FiltroLookup = filtro};
}

const TnRegistroDicionario vexaDicionarioSuite({
    Consulta("CODIGOEMPRESA", QStringLiteral("Empresa"), "CorvoDCEmpresa", "CODIGOEMPRESA", "NOMEEMPRESA"),
    Consulta("CODIGOESTAB", QStringLiteral("Filial"), "CorvoDCEstab", "CODIGOESTAB", "APELIDOESTAB"),
    Consulta("CONTACTB", QStringLiteral("Conta Contábil"), "TLanzaDCPlanoEspec", "CONTACTB", "DESCRCONTA"),
    Consulta("CONTACTBIMOB", QStringLiteral("Conta Contábil do Imobilizado"), "TLanzaDCPlanoEspec", "CONTACTB",
             "DESCRCONTA", QStringLiteral("CONTAIMOB <> '0'")),
    Consulta("CODIGOCENTROCUSTO", QStringLiteral("Centro de Custo"), "CorvoDCCentroCusto", "CODIGOCENTROCUSTO",
             "DESCRCENTROCUSTO"),
    Consulta("CODIGOHISTCTBATIVO", QStringLiteral("Histórico Contábil"), "CorvoDCHistoricoCtb", "CODIGOHISTCTB",
             "DESCRHISTCTB"),
    // The lookup module shows the selected company's entries.
    Consulta("CHAVELCTOFISENT", QStringLiteral("Lançamento Fiscal"), "TCorvoDCLctoFisEnt", "CHAVELCTOFISENT",
             "DATALCTOFIS"),
    // The rights window: users by name, actions by menu path and caption.
    Consulta("USUARIOSISTEMA", QStringLiteral("Usuário"), "TCorvoDCUsuario", "CODIGOUSUARIO", "NOMEUSUARIO"),
    {.Nome = QStringLiteral("ACAOSISTEMA"),
     .Tipo = ftString,
     .Tamanho = 100,
     .Rotulo = QStringLiteral("Ação"),
     .ClasseLookup = QStringLiteral("TCorvoDCAcao"),
     .CamposChaveLookup = QStringLiteral("NOMEACAO"),
     .CampoResultadoLookup = QStringLiteral("CAPTION")},
    {.Nome = QStringLiteral("CSTPISCOFINSENT"),
     .Tipo = ftString,
     .Tamanho = 2,
     .Rotulo = QStringLiteral("CST PIS/COFINS")},
    // A CST code given alone (a process's parameter): one of the entry codes.
    {.Nome = QStringLiteral("CSTPISCOFINS"),
     .Tipo = ftSmallint,
     .Rotulo = QStringLiteral("CST PIS/COFINS"),
     .ClasseLookup = QStringLiteral("TCorvoDCCodigoCSTEnt"),
     .CamposChaveLookup = QStringLiteral("CODIGOCST"),
     .CampoResultadoLookup = QStringLiteral("DESCRICAOCST")},
    {.Nome = QStringLiteral("CODIGOSITUACAOTRIBUTARIA"),
     .Tipo = ftString,
     .Tamanho = 3,
     .Rotulo = QStringLiteral("Situação Tributária")},
    {.Nome = QStringLiteral("TIPOAPURACAOEFD"), .Tipo = ftInteger, .Rotulo = QStringLiteral("Tipo de Apuração EFD")},
    {.Nome = QStringLiteral("CDMODELOSPED"), .Tipo = ftString, .Tamanho = 2, .Rotulo = QStringLiteral("Modelo SPED")},
});

} // namespace
