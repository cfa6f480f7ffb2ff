/*
 * Declares two field maps that pair member pointers with field names: one for the rows of the list
 * service's dataset and one for the result's rows. ProcessarDados builds one of each and hands it
 * with its dataset to the field mapper. It then reads and writes the fields through the members
 * for each row.
 */
#pragma once
// Field maps of the depreciation comparison: the list service's rows and the
// result's rows.

#include "Nfieldmapper_u.h"

namespace VexaComparativoDepreciacaoMapDataSet_U
{

// The source row: Valor, ValorSocietario and ValorJusto are the value in each book, and
// EncargoFiscal, EncargoSocietario and EncargoJusto are the amounts written to each book's
// depreciation column; ProcessarDados reads them pairwise to work out the residuals.
struct TMapEncargoComparativoDepreciacao : TnMapaCampos {
    // Every pointer starts null, and ProcessarDados dereferences all thirteen for each row after
    // mapping, so each name below must be a field of the service's dataset.
    TnField *CodigoBem = nullptr, *CodigoEstab = nullptr, *Descricao = nullptr, *NumeroBem = nullptr,
            *Adicao = nullptr, *DataAquisicao = nullptr, *Valor = nullptr, *ValorSocietario = nullptr,
            *ValorJusto = nullptr, *ContaCtb = nullptr, *EncargoFiscal = nullptr, *EncargoSocietario = nullptr,
            *EncargoJusto = nullptr;
    // Each Membro call pairs a field name with the member it fills.
    TMapEncargoComparativoDepreciacao()
    {
        Membro("CodigoBem", CodigoBem);
        Membro("CodigoEstab", CodigoEstab);
        Membro("Descricao", Descricao);
        Membro("NumeroBem", NumeroBem);
        Membro("Adicao", Adicao);
        Membro("DataAquisicao", DataAquisicao);
        Membro("Valor", Valor);
        Membro("ValorSocietario", ValorSocietario);
        Membro("ValorJusto", ValorJusto);
        Membro("ContaCtb", ContaCtb);
        Membro("EncargoFiscal", EncargoFiscal);
        Membro("EncargoSocietario", EncargoSocietario);
        Membro("EncargoJusto", EncargoJusto);
    }
};

// The result row; all twenty-one members are written for each row, so each name below must be a
// column of ColunasComparativo.
struct TMapDados : TnMapaCampos {
    TnField *CodigoEstab = nullptr, *CodigoBem = nullptr, *Descricao = nullptr, *Adicao = nullptr,
            *PeriodoInicial = nullptr, *PeriodoFinal = nullptr, *DataAquisicao = nullptr, *ContaCtb = nullptr,
            *NumeroBem = nullptr, *FiscalValor = nullptr, *FiscalDepreciacao = nullptr, *FiscalResidual = nullptr,
            *SocietarioValor = nullptr, *SocietarioDepreciacao = nullptr, *SocietarioResidual = nullptr,
            *JustoValor = nullptr, *JustoDepreciacao = nullptr, *JustoResidual = nullptr,
            *DifResidualFiscalSocietario = nullptr, *DifResidualFiscalJusto = nullptr,
            *DifResidualSocietarioJusto = nullptr;
    TMapDados()
    {
        Membro("CodigoEstab", CodigoEstab);
        Membro("CodigoBem", CodigoBem);
        Membro("Descricao", Descricao);
        Membro("Adicao", Adicao);
        Membro("PeriodoInicial", PeriodoInicial);
        Membro("PeriodoFinal", PeriodoFinal);
        Membro("DataAquisicao", DataAquisicao);
        Membro("ContaCtb", ContaCtb);
        Membro("NumeroBem", NumeroBem);
        Membro("FiscalValor", FiscalValor);
        Membro("FiscalDepreciacao", FiscalDepreciacao);
        Membro("FiscalResidual", FiscalResidual);
        Membro("SocietarioValor", SocietarioValor);
        Membro("SocietarioDepreciacao", SocietarioDepreciacao);
        Membro("SocietarioResidual", SocietarioResidual);
        Membro("JustoValor", JustoValor);
        Membro("JustoDepreciacao", JustoDepreciacao);
        Membro("JustoResidual", JustoResidual);
        Membro("DifResidualFiscalSocietario", DifResidualFiscalSocietario);
        Membro("DifResidualFiscalJusto", DifResidualFiscalJusto);
        Membro("DifResidualSocietarioJusto", DifResidualSocietarioJusto);
    }
};

} // namespace VexaComparativoDepreciacaoMapDataSet_U
