/*
 * Declares the asset groups chart on the plan base class and replaces its query with one that
 * builds the displayed DESCRICAO. The query joins classification, a marker taken from TIPO and the
 * description, using the database engine's own concatenation operator.
 */
#include "VexaDCPatGrupo_U.h"

#include "Nutildb.h"

// The second argument names the plan's description, type and classification columns. CODIGOGRUPO
// is the only column given an explicit label.
TVexaDCPatGrupo::TVexaDCPatGrupo(QObject *parent)
    : TnDCPlano(
          {.Tabela = QStringLiteral("PATGRUPO"),
           .Caption = QStringLiteral("Grupo/Família"),
           .TipoObjeto = 2,
           .TipoForm = ntfConGrid,
           .Selecao = QStringLiteral("CodigoEmpresa"),
           .Parceiro = QStringLiteral("VexaDMPatGrupo"),
           .Pacote = QStringLiteral("Pb"),
           .Chave = QStringLiteral("CODIGOEMPRESA;CODIGOGRUPO"),
           .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\30 Grupos"),
                      .Caption = QStringLiteral("Grupo/Família"),
                      .Modulos = {12, 4},
                      .Menu = false,
                      .Direito = false}},
           .Campos = {{.Campo = QStringLiteral("CODIGOGRUPO"), .Rotulo = QStringLiteral("Código do Grupo/Família")}}},
          {.Descricao = QStringLiteral("DESCRICAO"),
           .Tipo = QStringLiteral("TIPO"),
           .Classificacao = QStringLiteral("CLASSIFICACAO")},
          parent)
{
}

void TVexaDCPatGrupo::DataModuleCreate()
{
    // The base runs first, and CommandText is then overwritten. For example, CLASSIFICACAO "1.01",
    // TIPO 2 and DESCRICAO "Veículos" give "1.01 . Veículos", and TIPO 1 puts a blank in place of
    // the dot. The result is cast to varchar(85).
    TnDCPlano::DataModuleCreate();
    // The concatenation in the engine's own operator; no order clause.
    CommandText = QStringLiteral("select CODIGOEMPRESA, CODIGOGRUPO, TIPO, cast( ") +
                  Nutildb::ConcatenarSQL({QStringLiteral("CLASSIFICACAO"), QStringLiteral("' '"),
                                          QStringLiteral("case TIPO WHEN 1 then ' ' WHEN 2 then '.' end "),
                                          QStringLiteral("' '"), QStringLiteral("DESCRICAO")}) +
                  QStringLiteral(" as varchar(85)) as DESCRICAO, CLASSIFICACAO from PATGRUPO ");
}

VEXA_REGISTRAR_CLASSE(TVexaDCPatGrupo);
